#pragma once
// The effects applied to a layer, in their order on the layer.
#include "hostapi/project_handles.h"

// An installed effect (its plug-in), as the host knows it.
using AEGP_InstalledEffectKey = A_long;
constexpr A_long AEGP_MAX_EFFECT_MATCH_NAME_SIZE = 47;

// Any thread: the user-interface thread, or a render thread during a render call.
struct AEGP_EffectSuite5 {
    A_Err (*AEGP_GetLayerNumEffects)(AEGP_LayerH layer, A_long* num_effects);
    // A new reference the caller disposes of with AEGP_DisposeEffect.
    A_Err (*AEGP_GetLayerEffectByIndex)(AEGP_PluginID plugin, AEGP_LayerH layer,
                                        A_long effect_index, AEGP_EffectRefH* effect);
    A_Err (*AEGP_DisposeEffect)(AEGP_EffectRefH effect);
    A_Err (*AEGP_GetInstalledKeyFromLayerEffect)(AEGP_EffectRefH effect,
                                                 AEGP_InstalledEffectKey* installed_key);
    // The effect's match name, NUL-terminated, into a buffer of
    // AEGP_MAX_EFFECT_MATCH_NAME_SIZE + 1 bytes.
    A_Err (*AEGP_GetEffectMatchName)(AEGP_InstalledEffectKey installed_key, A_char* match_name);
};

template <>
struct SuiteTraits<AEGP_EffectSuite5> {
    static constexpr const char* name = "AEGP Effect Suite";
    static constexpr int32_t version = 5;
};
