/*
 * Handles an effect being applied and then changed. sequenceSetup refuses layers whose source is
 * not a composition and queues a first update. userChangedParam refreshes visibility, then queues
 * a button's action or runs an update at once. Both find the layer through resolveEffectLayer, and
 * actions from a change carry the hidden instance id.
 */
#include "effects/EffectChanges.h"

#include <cmath>
#include <string_view>

#include "effects/EffectFailure.h"
#include "effects/EffectLayer.h"
#include "effects/ParamTables.h"
#include "effects/ParamVisibility.h"
#include "host/EffectAction.h"
#include "actions/EffectActions.h"

namespace qf {

namespace {

// Position of the hidden instance-id parameter in params. Its cap equals the hidden floats'
// maximum set in ParamDefinition.
constexpr int kInstanceIdIndex = 2;
constexpr double kInstanceIdMaximum = 1000000;

}  // namespace

PF_Err sequenceSetup(const PF_InData* in_data, PF_OutData* out_data) {
    const EffectLayerContext context = resolveEffectLayer(in_data);
    if (!context.isPrecomp) {
        setReturnMessage(out_data,
                         "Kivo Drift needs a precomposition. Precompose your artwork, then apply "
                         "Kivo Drift to that precomp layer.");
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // A project opened only to render gets no update. The queued action carries instance id 0.
    if ((in_data->in_flags & PF_InFlag_PROJECT_IS_RENDER_ONLY) == 0) {
        enqueueEffectAction(context.layerId, UpdateWithoutButton, 0);
    }
    return PF_Err_NONE;
}

// For example, -3 gives 0, 2.7 gives 2 and 5e6 gives 1000000.
uint32_t instanceIdFromValue(double value) {
    // fmax takes a value that is not a number as missing: it reads as 0.
    return static_cast<uint32_t>(std::fmin(std::fmax(value, 0.0), kInstanceIdMaximum));
}

bool startsImmediateUpdate(EffectKind kind, const char* name) {
    const std::string_view n = name;
    if (kind == EffectKind::Controller) {
        return n == "Mode" || n == "Sources" || n == "Selection" || n == "Count" ||
               n == "Pool Size" || n == "Geometry Type";
    }
    return kind == EffectKind::Field && n == "Shape";
}

PF_Err userChangedParam(EffectKind kind, const PF_InData* in_data, PF_OutData* out_data,
                        PF_ParamDef* params[], const PF_UserChangedParamExtra* extra) {
    out_data->out_flags |= PF_OutFlag_FORCE_RERENDER;
    updateParamVisibility(kind, in_data, params);
    // With no extra, the lookup uses index 0. An index with no record ends the command after the
    // rerender request and the visibility update.
    const ParamDescriptor* changed = descriptorAt(kind, extra != nullptr ? extra->param_index : 0);
    if (changed == nullptr) return PF_Err_NONE;

    const EffectLayerContext context = resolveEffectLayer(in_data);
    const uint32_t instanceId = instanceIdFromValue(params[kInstanceIdIndex]->u.fs_d.value);
    if (changed->type == ParamType::Button) {
        // A button's record holds its action code in defaultValue. The action is queued even when
        // the layer id is 0.
        enqueueEffectAction(context.layerId, static_cast<uint32_t>(changed->defaultValue),
                            instanceId);
    } else if (startsImmediateUpdate(kind, changed->name) && context.layerId != 0) {
        // A layer that can't be found has nothing to update.
        performEffectAction(static_cast<long>(context.layerId), UpdateWithoutButton,
                            static_cast<long>(instanceId));
    }
    return PF_Err_NONE;
}

}  // namespace qf
