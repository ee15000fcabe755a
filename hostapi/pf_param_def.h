#pragma once
// An effect parameter as the effect describes it at parameter set-up and as the host hands it
// back, with its current value, in every later command.
#include "hostapi/pf_pixel.h"
#include "hostapi/pf_world.h"

using PF_ParamType = A_long;
constexpr PF_ParamType PF_Param_LAYER = 0;  // parameter 0, the input layer
constexpr PF_ParamType PF_Param_FLOAT_SLIDER = 1;
constexpr PF_ParamType PF_Param_POPUP = 2;
constexpr PF_ParamType PF_Param_POINT_3D = 3;
constexpr PF_ParamType PF_Param_CHECKBOX = 4;
constexpr PF_ParamType PF_Param_COLOR = 5;
constexpr PF_ParamType PF_Param_BUTTON = 6;
constexpr PF_ParamType PF_Param_GROUP_START = 7;  // the parameters up to its group end
constexpr PF_ParamType PF_Param_GROUP_END = 8;
constexpr PF_ParamType PF_Param_NO_DATA = 9;      // a control the effect draws itself

using PF_ParamFlags = A_long;
constexpr PF_ParamFlags PF_ParamFlag_CANNOT_TIME_VARY = 1 << 0;
constexpr PF_ParamFlags PF_ParamFlag_CANNOT_INTERP = 1 << 1;
constexpr PF_ParamFlags PF_ParamFlag_SUPERVISE = 1 << 2;  // changes reach the effect
constexpr PF_ParamFlags PF_ParamFlag_START_COLLAPSED = 1 << 3;
// A project saved before the parameter existed reads the definition's `value`; a new
// instance starts at the default.
constexpr PF_ParamFlags PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS = 1 << 4;

using PF_ParamUIFlags = A_long;
constexpr PF_ParamUIFlags PF_PUI_CONTROL = 1 << 0;    // the effect draws the control area
constexpr PF_ParamUIFlags PF_PUI_INVISIBLE = 1 << 1;  // never shown to the user

using PF_ParamIndex = A_long;

struct PF_FloatSliderDef {
    double value;
    float valid_min;
    float valid_max;
    float slider_min;
    float slider_max;
    float dephault;
    short precision;      // decimal places shown
    short display_flags;
};

// Items are counted from 1.
struct PF_PopupDef {
    A_long value;
    short num_choices;
    short dephault;
    const A_char* namesptr;  // the items joined by "|"
};

struct PF_Point3DDef {
    double x_value;
    double y_value;
    double z_value;
    double x_dephault;
    double y_dephault;
    double z_dephault;
};

struct PF_CheckBoxDef {
    A_long value;
    A_Boolean dephault;
    const A_char* nameptr;  // text beside the box
};

struct PF_ColorDef {
    PF_Pixel8 value;
    PF_Pixel8 dephault;
};

struct PF_ButtonDef {
    A_long value;
    const A_char* namesptr;  // the button's label
};

struct PF_ParamDef {
    union {
        A_long id;  // stored in projects; unique within the effect
    } uu;
    PF_ParamUIFlags ui_flags;
    short ui_width;   // PF_PUI_CONTROL: the control area's size in pixels
    short ui_height;
    PF_ParamType param_type;
    A_char name[32];  // NUL-terminated
    PF_ParamFlags flags;
    union {
        PF_LayerDef ld;
        PF_FloatSliderDef fs_d;
        PF_PopupDef pd;
        PF_Point3DDef point3d_d;
        PF_CheckBoxDef bd;
        PF_ColorDef cd;
        PF_ButtonDef button_d;
    } u;
};
