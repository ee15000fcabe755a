/*
 * Renders a simulated host parameter as one line of text, so that whole parameter lists compare as
 * vectors of strings. describeHostParams skips entry 0 and passes every later entry to
 * describeHostParam. That function writes the id and name, lets valueFields choose the fields for
 * the parameter's type, then adds the size and the UI and parameter flags that have names. Flag
 * bits without a name are printed afterwards as one decimal number, so an unexpected bit still
 * changes the line. For sliders, popups, points, checkboxes and colors, the current value is added
 * only when it differs from the default.
 */
#include "HostParamText.h"

#include <cstdio>

namespace qftest {

namespace {

// %.7g keeps at most seven significant digits and drops trailing zeros, so 10 prints as "10" and
// 0.5 as "0.5". The 32-byte buffer holds any such output.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", value);
    return text;
}

// Channels print in alpha, red, green, blue order, for example "(255,9,9,9)".
std::string pixel(const PF_Pixel8& p) {
    return "(" + std::to_string(p.alpha) + "," + std::to_string(p.red) + "," +
           std::to_string(p.green) + "," + std::to_string(p.blue) + ")";
}

bool samePixel(const PF_Pixel8& a, const PF_Pixel8& b) {
    return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Returns the type-specific middle of the line. For the strip, the UI size is printed here as
// "strip WxH", which is why describeHostParam skips its separate size field for that type.
std::string valueFields(const PF_ParamDef& def, const sim::StoredParam& stored) {
    switch (def.param_type) {
        case PF_Param_NO_DATA:
            return "strip " + std::to_string(def.ui_width) + "x" + std::to_string(def.ui_height);
        case PF_Param_GROUP_START: return "group";
        case PF_Param_GROUP_END: return "end";
        case PF_Param_FLOAT_SLIDER: {
            const PF_FloatSliderDef& s = def.u.fs_d;
            std::string text = "slider " + number(s.dephault) + " [" + number(s.valid_min) + "," +
                               number(s.valid_max) + "] " + number(s.slider_min) + ".." +
                               number(s.slider_max) + " p" + std::to_string(s.precision);
            // The value appears only when it differs from the default, so an untouched slider
            // reads like `slider 10 [0,5000] 0..100 p0`.
            if (s.value != static_cast<double>(s.dephault)) text += " value " + number(s.value);
            if (s.display_flags != 0) text += " display " + std::to_string(s.display_flags);
            return text;
        }
        case PF_Param_POPUP: {
            const PF_PopupDef& p = def.u.pd;
            std::string text = "popup " + std::to_string(p.dephault) + " of " +
                               std::to_string(p.num_choices) + " \"" + stored.choices + "\"";
            if (p.value != p.dephault) text += " value " + std::to_string(p.value);
            return text;
        }
        case PF_Param_POINT_3D: {
            const PF_Point3DDef& p = def.u.point3d_d;
            std::string text = "point (" + number(p.x_dephault) + "," + number(p.y_dephault) + "," +
                               number(p.z_dephault) + ")";
            // A single differing axis is enough to print all three current coordinates.
            if (p.x_value != p.x_dephault || p.y_value != p.y_dephault || p.z_value != p.z_dephault) {
                text += " value (" + number(p.x_value) + "," + number(p.y_value) + "," +
                        number(p.z_value) + ")";
            }
            return text;
        }
        case PF_Param_CHECKBOX: {
            std::string text = std::string("checkbox ") + (def.u.bd.dephault ? "on" : "off");
            // The checkbox text is added only when it is non-empty.
            if (!stored.checkboxText.empty()) text += " \"" + stored.checkboxText + "\"";
            if (def.u.bd.value != def.u.bd.dephault) text += " value " + std::to_string(def.u.bd.value);
            return text;
        }
        case PF_Param_COLOR: {
            std::string text = "color " + pixel(def.u.cd.dephault);
            if (!samePixel(def.u.cd.value, def.u.cd.dephault)) text += " value " + pixel(def.u.cd.value);
            return text;
        }
        // Buttons print stored.choices as their quoted text.
        case PF_Param_BUTTON: return "button \"" + stored.choices + "\"";
        // Any type not listed above falls back to its numeric type code.
        default: return "type " + std::to_string(def.param_type);
    }
}

}  // namespace

std::string describeHostParam(const sim::StoredParam& stored) {
    const PF_ParamDef& def = stored.def;
    std::string text = std::to_string(def.uu.id) + " \"" + sim::paramName(def) + "\" " +
                       valueFields(def, stored);
    // Other types show their size only when one of the two dimensions is non-zero.
    if (def.param_type != PF_Param_NO_DATA && (def.ui_width != 0 || def.ui_height != 0)) {
        text += " size " + std::to_string(def.ui_width) + "x" + std::to_string(def.ui_height);
    }
    const std::pair<A_long, const char*> uiFlags[] = {{PF_PUI_CONTROL, "control"},
                                                     {PF_PUI_INVISIBLE, "invisible"}};
    // uiLeft starts with all the bits, and each named bit is cleared whether it was set or not.
    // What remains is only the unnamed bits; for example, control plus one unknown bit prints
    // "control ui <that bit's value>".
    A_long uiLeft = def.ui_flags;
    for (const auto& [bit, name] : uiFlags) {
        if (def.ui_flags & bit) text += std::string(" ") + name;
        uiLeft &= ~bit;
    }
    if (uiLeft != 0) text += " ui " + std::to_string(uiLeft);
    const std::pair<A_long, const char*> flags[] = {
        {PF_ParamFlag_SUPERVISE, "supervise"},
        {PF_ParamFlag_CANNOT_TIME_VARY, "static"},
        {PF_ParamFlag_CANNOT_INTERP, "nointerp"},
        {PF_ParamFlag_START_COLLAPSED, "collapsed"},
        {PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS, "old-projects-read-value"}};
    // Same scheme as the UI flags: named bits print as words, and the rest print as one number
    // after "flags".
    A_long left = def.flags;
    for (const auto& [bit, name] : flags) {
        if (def.flags & bit) text += std::string(" ") + name;
        left &= ~bit;
    }
    if (left != 0) text += " flags " + std::to_string(left);
    return text;
}

std::vector<std::string> describeHostParams(const std::vector<sim::StoredParam>& params) {
    std::vector<std::string> lines;
    // Starts at index 1; an empty or one-element list gives no lines.
    for (size_t i = 1; i < params.size(); ++i) lines.push_back(describeHostParam(params[i]));
    return lines;
}

}  // namespace qftest
