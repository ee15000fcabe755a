// The Effect suite: the effects on a layer, in their order.
#include "hostapi/effect_suite.h"
#include "simulator/HostCall.h"
#include "simulator/HostState.h"
#include "simulator/suites/Answer.h"
#include "simulator/suites/StreamRecords.h"

namespace sim {

namespace {

// The count is the size of the layer's effects list, read through answerAboutLayer, which does the
// handle and output checks.
A_Err getLayerNumEffects(AEGP_LayerH handle, A_long* count) {
    return answerAboutLayer(handle, count, [](const Layer& layer, Answer&) {
        return static_cast<A_long>(layer.effects.size());
    });
}

// Returns a new effect handle for one of the layer's effects.
A_Err getLayerEffectByIndex(AEGP_PluginID, AEGP_LayerH handle, A_long index,
                            AEGP_EffectRefH* effect) {
    Answer answer;
    const Layer* layer = answer.layer(handle);
    answer.out(effect);
    if (answer.failed()) return answer.error();
    // Valid indices run from 0 to size - 1; on a layer with 3 effects, index 3 is refused. The
    // handle stores the project, layer and index rather than the effect itself, is registered with
    // Module ownership, and is labelled with the effect name and the layer id.
    if (index < 0 || index >= static_cast<A_long>(layer->effects.size())) {
        return answer.refuse(kHostErrorBadArgument, "effect index " + std::to_string(index));
    }
    *effect = static_cast<AEGP_EffectRefH>(currentHost().handles.add(
        HandleKind::Effect, HandleTable::Owner::Module,
        std::make_shared<EffectRecord>(EffectRecord{answer.sharedProject(), layer, static_cast<size_t>(index)}),
        layer->effects[index].name + " of layer " + std::to_string(layer->id)));
    return A_Err_NONE;
}

// Releases a handle from getLayerEffectByIndex; the Answer checks that it is of the Effect kind.
A_Err disposeEffect(AEGP_EffectRefH effect) {
    Answer answer;
    answer.dispose(effect, HandleKind::Effect);
    return answer.error();
}

// Dispose is wrapped with anyThreadRelease, unlike the two getters.
const AEGP_EffectSuite5 table{
    anyThread<"AEGP_GetLayerNumEffects", getLayerNumEffects>,
    anyThread<"AEGP_GetLayerEffectByIndex", getLayerEffectByIndex>,
    anyThreadRelease<"AEGP_DisposeEffect", disposeEffect>,
};

}  // namespace

void installEffectSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
