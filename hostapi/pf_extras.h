#pragma once
// The `extra` argument of the commands that carry one.
#include "hostapi/pf_param_def.h"
#include "hostapi/pf_rect.h"

// PF_Cmd_USER_CHANGED_PARAM: the user changed a supervised parameter or pressed a button.
struct PF_UserChangedParamExtra {
    PF_ParamIndex param_index;
};

// PF_Cmd_PARAMS_SETUP, through register_ui: the events the effect wants.
using PF_CustomEventFlags = A_long;
constexpr PF_CustomEventFlags PF_CustomEFlag_EFFECT = 1 << 1;  // its controls in the effect panel

struct PF_CustomUIInfo {
    PF_CustomEventFlags events;
};

// PF_Cmd_EVENT.
using PF_ContextH = struct PF_ContextOpaque*;  // the window the event belongs to

using PF_EventType = A_long;
constexpr PF_EventType PF_Event_NEW_CONTEXT = 0;
constexpr PF_EventType PF_Event_CLOSE_CONTEXT = 1;
constexpr PF_EventType PF_Event_DRAW = 2;
constexpr PF_EventType PF_Event_DO_CLICK = 3;

using PF_EffectArea = A_long;
constexpr PF_EffectArea PF_EA_NONE = 0;
constexpr PF_EffectArea PF_EA_PARAM_TITLE = 1;
constexpr PF_EffectArea PF_EA_CONTROL = 2;

struct PF_EffectWindowInfo {
    PF_ParamIndex index;  // the parameter whose area the event is for
    PF_EffectArea area;
    PF_Rect current_frame;  // the area, in the window's pixels
};

using PF_EventOutFlags = A_long;
constexpr PF_EventOutFlags PF_EO_HANDLED_EVENT = 1 << 0;

struct PF_EventExtra {
    PF_ContextH contextH;
    PF_EventType e_type;
    PF_EffectWindowInfo effect_win;
    PF_EventOutFlags evt_out_flags;  // set by the effect
};
