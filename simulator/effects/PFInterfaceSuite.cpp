// The PF Interface suite: from an effect command to the layer its effect sits on and to the
// effect itself, as the Effect and Stream suites take it.
#include "hostapi/pf_interface_suite.h"
#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"
#include "simulator/effects/EffectCall.h"
#include "simulator/effects/EffectInstance.h"
#include "simulator/suites/Answer.h"
#include "simulator/suites/StreamRecords.h"

namespace sim {

namespace {

// The instance of the command in progress that `effect_ref` names.
EffectInstance* instanceOf(Answer& answer, PF_ProgPtr effect_ref) {
    auto call = answer.handle<EffectCall>(effect_ref, HandleKind::EffectCall);
    if (!call) return nullptr;
    if (call->instance == nullptr) {
        answer.refuse(kHostErrorBadArgument, "the reference of a set-up command");
    }
    return call->instance;
}

A_Err getEffectLayer(PF_ProgPtr effect_ref, AEGP_LayerH* layer) {
    Answer answer;
    EffectInstance* instance = instanceOf(answer, effect_ref);
    answer.out(layer);
    if (answer.failed()) return answer.error();
    const bool given = instance->layer() != nullptr && instance->layerGiven;
    *layer = given ? LoadedProject::handle(*instance->layer()) : nullptr;
    return A_Err_NONE;
}

A_Err getNewEffectForEffect(AEGP_PluginID, PF_ProgPtr effect_ref, AEGP_EffectRefH* effect) {
    Answer answer;
    EffectInstance* instance = instanceOf(answer, effect_ref);
    answer.out(effect);
    if (answer.failed()) return answer.error();
    if (instance->layer() == nullptr) {
        return answer.refuse(kHostErrorBadArgument, "the reference of an effect on no layer");
    }
    *effect = newEffectRef({instance->project(), instance->layer(), instance->index()});
    return A_Err_NONE;
}

const AEGP_PFInterfaceSuite1 table{
    uiThread<"AEGP_GetEffectLayer", getEffectLayer>,
    uiThread<"AEGP_GetNewEffectForEffect", getNewEffectForEffect>,
};

}  // namespace

void installPFInterfaceSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
