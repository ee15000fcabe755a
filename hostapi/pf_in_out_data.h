#pragma once
// What the host tells an effect with every command (PF_InData) and what the effect tells the
// host back (PF_OutData).
#include "hostapi/basic_suite.h"
#include "hostapi/pf_command.h"
#include "hostapi/pf_rect.h"
#include "hostapi/pf_param_def.h"

using PF_ProgPtr = struct PF_ProgressOpaque*;  // the host's reference to one effect call

struct PF_CustomUIInfo;

// User-interface thread, from PF_Cmd_PARAMS_SETUP only.
struct PF_InteractCallbacks {
    // Adds a parameter; index -1 appends it after the last one. The host copies the
    // definition and the texts it points to.
    PF_Err (*add_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDef* def);
    // Asks for the custom-UI events of `info`.
    PF_Err (*register_ui)(PF_ProgPtr effect_ref, PF_CustomUIInfo* info);
};

// Any thread the command came on.
struct PF_UtilCallbacks {
    // Copies `src` into `dst`; null rectangles copy the whole world.
    PF_Err (*copy)(PF_ProgPtr effect_ref, PF_EffectWorld* src, PF_EffectWorld* dst,
                   PF_Rect* src_rect, PF_Rect* dst_rect);
};

using PF_InFlags = A_long;
constexpr PF_InFlags PF_InFlag_PROJECT_IS_RENDER_ONLY = 1 << 0;  // a render engine, no user

struct PF_InData {
    PF_InteractCallbacks inter;
    PF_UtilCallbacks* utils;
    PF_ProgPtr effect_ref;
    PF_InFlags in_flags;
    SPBasicSuite* pica_basicP;  // the suites for this command
};

using PF_OutFlags = A_long;
constexpr PF_OutFlags PF_OutFlag_FORCE_RERENDER = 1 << 3;
constexpr PF_OutFlags PF_OutFlag_DISPLAY_ERROR_MESSAGE = 1 << 4;  // show `return_msg`
constexpr PF_OutFlags PF_OutFlag_CUSTOM_UI = 1 << 15;
constexpr PF_OutFlags PF_OutFlag_NOP_RENDER = 1 << 18;
constexpr PF_OutFlags PF_OutFlag_DEEP_COLOR_AWARE = 1 << 25;
constexpr PF_OutFlags PF_OutFlag_SEND_UPDATE_PARAMS_UI = 1 << 26;

using PF_OutFlags2 = A_long;
constexpr PF_OutFlags2 PF_OutFlag2_PARAM_GROUP_START_COLLAPSED_FLAG = 1 << 3;
constexpr PF_OutFlags2 PF_OutFlag2_SUPPORTS_THREADED_RENDERING = 1 << 27;

// An effect's version as one number.
using PF_Stage = A_u_long;
constexpr PF_Stage PF_Stage_DEVELOP = 0;
constexpr PF_Stage PF_Stage_ALPHA = 1;
constexpr PF_Stage PF_Stage_BETA = 2;
constexpr PF_Stage PF_Stage_RELEASE = 3;
constexpr A_u_long PF_VERSION(A_u_long major, A_u_long minor, A_u_long bug, PF_Stage stage,
                              A_u_long build) {
    return major << 19 | minor << 15 | bug << 11 | stage << 9 | build;
}

struct PF_OutData {
    A_u_long my_version;  // from PF_Cmd_GLOBAL_SETUP
    PF_OutFlags out_flags;
    PF_OutFlags2 out_flags2;
    A_long num_params;       // from PF_Cmd_PARAMS_SETUP, the input layer included
    A_char return_msg[256];  // NUL-terminated; shown with PF_OutFlag_DISPLAY_ERROR_MESSAGE
};
