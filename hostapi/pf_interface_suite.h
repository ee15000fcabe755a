#pragma once
// From an effect call to the general plug-in side: the layer the effect sits on, and the
// effect itself as a reference the Effect and Stream suites take. User-interface thread,
// inside an effect command.
#include "hostapi/pf_in_out_data.h"
#include "hostapi/project_handles.h"

struct AEGP_PFInterfaceSuite1 {
    // Null when the effect is on no layer.
    A_Err (*AEGP_GetEffectLayer)(PF_ProgPtr effect_ref, AEGP_LayerH* layer);
    // A new reference the caller disposes of with AEGP_DisposeEffect.
    A_Err (*AEGP_GetNewEffectForEffect)(AEGP_PluginID plugin, PF_ProgPtr effect_ref,
                                        AEGP_EffectRefH* effect);
};

template <>
struct SuiteTraits<AEGP_PFInterfaceSuite1> {
    static constexpr const char* name = "AEGP PF Interface Suite";
    static constexpr int32_t version = 1;
};
