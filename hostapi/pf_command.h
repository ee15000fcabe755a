#pragma once
// An effect's exported entry and the commands the host sends it. Every command comes on the
// host's user-interface thread except PF_Cmd_RENDER, which may run on several render threads
// at once for an effect that declares threaded rendering.
#include "hostapi/pf_world.h"
#include "hostapi/types.h"

using PF_Cmd = A_long;
constexpr PF_Cmd PF_Cmd_ABOUT = 0;
constexpr PF_Cmd PF_Cmd_GLOBAL_SETUP = 1;    // once per effect, before any other command
constexpr PF_Cmd PF_Cmd_UNUSED_0 = 2;
constexpr PF_Cmd PF_Cmd_GLOBAL_SETDOWN = 3;
constexpr PF_Cmd PF_Cmd_PARAMS_SETUP = 4;    // the effect describes its parameters
constexpr PF_Cmd PF_Cmd_SEQUENCE_SETUP = 5;  // an instance is applied to a layer
constexpr PF_Cmd PF_Cmd_SEQUENCE_RESETUP = 6;
constexpr PF_Cmd PF_Cmd_SEQUENCE_FLATTEN = 7;
constexpr PF_Cmd PF_Cmd_SEQUENCE_SETDOWN = 8;
constexpr PF_Cmd PF_Cmd_DO_DIALOG = 9;
constexpr PF_Cmd PF_Cmd_FRAME_SETUP = 10;
constexpr PF_Cmd PF_Cmd_RENDER = 11;
constexpr PF_Cmd PF_Cmd_FRAME_SETDOWN = 12;
constexpr PF_Cmd PF_Cmd_USER_CHANGED_PARAM = 13;  // extra: PF_UserChangedParamExtra
constexpr PF_Cmd PF_Cmd_UPDATE_PARAMS_UI = 14;
constexpr PF_Cmd PF_Cmd_EVENT = 15;               // extra: PF_EventExtra

using PF_Err = A_long;
constexpr PF_Err PF_Err_NONE = 0;
constexpr PF_Err PF_Err_INTERNAL_STRUCT_DAMAGED = 512;
constexpr PF_Err PF_Err_BAD_CALLBACK_PARAM = 516;

struct PF_InData;
struct PF_OutData;
struct PF_ParamDef;

// The effect's exported main. `params` holds the instance's parameters, the input layer at
// index 0; `output` is the world to render into (PF_Cmd_RENDER only); `extra` depends on the
// command.
using PF_EffectMainFunc = PF_Err (*)(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                                     PF_ParamDef* params[], PF_LayerDef* output, void* extra);
