/*
 * Shows or hides one effect instance's parameters by setting the hidden flag on the host stream of
 * each managed record. It gets the instance's effect reference and reads the current popup choices
 * once. It then walks the expanded list, asking the rules about each managed record and fetching
 * that record's stream by host index. Any host error throws out of the walk.
 */
#include "effects/ParamVisibility.h"

#include "effects/EffectSuite.h"
#include "effects/EffectsPluginId.h"
#include "effects/OwnedHostHandle.h"
#include "effects/ParamTables.h"
#include "effects/VisibilityRules.h"
#include "hostapi/dynamic_stream_suite.h"
#include "hostapi/effect_suite.h"
#include "hostapi/pf_interface_suite.h"
#include "hostapi/stream_suite.h"

namespace qf {

void updateParamVisibility(EffectKind kind, const PF_InData* in_data, PF_ParamDef* params[]) {
    EffectSuite<AEGP_PFInterfaceSuite1> pfInterface(in_data);
    EffectSuite<AEGP_EffectSuite5> effects(in_data);
    EffectSuite<AEGP_StreamSuite11> streams(in_data);
    EffectSuite<AEGP_DynamicStreamSuite5> dynamicStreams(in_data);

    AEGP_EffectRefH effectRef = nullptr;
    throwIfHostError(pfInterface->AEGP_GetNewEffectForEffect(effectsPluginId, in_data->effect_ref,
                                                             &effectRef));
    // The effect reference is owned by the handle and released through `AEGP_DisposeEffect`.
    OwnedHostHandle effect(effectRef, effects->AEGP_DisposeEffect);
    const VisibilityInputs inputs = readVisibilityInputs(kind, params);

    const auto& descriptors = paramDescriptors(kind);
    for (size_t i = 0; i < descriptors.size(); ++i) {
        if (!isVisibilityManaged(descriptors[i])) continue;
        const bool hide = isHiddenByRules(kind, descriptors[i].name, inputs);
        AEGP_StreamRefH streamRef = nullptr;
        throwIfHostError(streams->AEGP_GetNewEffectStreamByIndex(
            effectsPluginId, effect.get(), static_cast<A_long>(i + 1), &streamRef));
        OwnedHostHandle stream(streamRef, streams->AEGP_DisposeStream);
        AEGP_DynStreamFlags flags = 0;
        throwIfHostError(dynamicStreams->AEGP_GetDynamicStreamFlags(stream.get(), &flags));
        // The flag is written only when the current state differs from the rules, so an unchanged
        // stream sees no write.
        if (((flags & AEGP_DynStreamFlag_HIDDEN) != 0) != hide) {
            throwIfHostError(dynamicStreams->AEGP_SetDynamicStreamFlag(
                stream.get(), AEGP_DynStreamFlag_HIDDEN, false, hide));
        }
        // Each stream is released within its own iteration instead of being kept for the whole
        // walk.
        stream.dispose();
    }
    effect.dispose();
}

}  // namespace qf
