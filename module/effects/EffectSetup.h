#pragma once
// The commands that make an effect known to the host: global set-up and parameter set-up.
// User-interface thread.
#include "effects/EffectKind.h"
#include "hostapi/pf_in_out_data.h"

namespace qf {

constexpr A_u_long kEffectVersion = PF_VERSION(1, 2, 0, PF_Stage_RELEASE, 0);
constexpr PF_OutFlags kEffectOutFlags = PF_OutFlag_CUSTOM_UI | PF_OutFlag_NOP_RENDER |
                                        PF_OutFlag_DEEP_COLOR_AWARE |
                                        PF_OutFlag_SEND_UPDATE_PARAMS_UI;
constexpr PF_OutFlags2 kEffectOutFlags2 =
    PF_OutFlag2_PARAM_GROUP_START_COLLAPSED_FLAG | PF_OutFlag2_SUPPORTS_THREADED_RENDERING;

// Declares the version and flags; the first call in the process also registers the effects
// with the host for a plug-in id of their own.
PF_Err globalSetup(PF_InData* in_data, PF_OutData* out_data);

// Hands the kind's parameters to the host in list order and asks for the title strip's draw
// events.
PF_Err paramsSetup(EffectKind kind, PF_InData* in_data, PF_OutData* out_data);

}  // namespace qf
