/*
 * Answers the host's global and parameter set-up commands, and holds the plug-in id shared by all
 * effect code.
 */
#include "effects/EffectSetup.h"

#include "effects/EffectSuite.h"
#include "effects/EffectsPluginId.h"
#include "effects/ParamDefinition.h"
#include "effects/ParamTables.h"
#include "hostapi/pf_extras.h"
#include "hostapi/utility_suite.h"

namespace qf {

AEGP_PluginID effectsPluginId = 0;

PF_Err globalSetup(PF_InData* in_data, PF_OutData* out_data) {
    out_data->my_version = kEffectVersion;
    out_data->out_flags = kEffectOutFlags;
    out_data->out_flags2 = kEffectOutFlags2;
    // Version and flags are written on every call. Registration runs only while the id is still 0,
    // so later global set-ups of any of the three effects skip it.
    if (effectsPluginId != 0) return PF_Err_NONE;
    EffectSuite<AEGP_UtilitySuite13> utility(in_data);
    throwIfHostError(
        utility->AEGP_RegisterWithAEGP(nullptr, "Kivo Drift Effect Controls", &effectsPluginId));
    return PF_Err_NONE;
}

PF_Err paramsSetup(EffectKind kind, PF_InData* in_data, PF_OutData* out_data) {
    const auto& descriptors = paramDescriptors(kind);
    for (const ParamDescriptor& descriptor : descriptors) {
        PF_ParamDef def = hostParamDef(descriptor);
        // Index -1 appends, so parameters keep list order.
        throwIfHostError(in_data->inter.add_param(in_data->effect_ref, -1, &def));
    }
    PF_CustomUIInfo ui{};
    ui.events = PF_CustomEFlag_EFFECT;
    throwIfHostError(in_data->inter.register_ui(in_data->effect_ref, &ui));
    // One more than the records, counting the input layer as parameter 0.
    out_data->num_params = static_cast<A_long>(descriptors.size()) + 1;
    return PF_Err_NONE;
}

}  // namespace qf
