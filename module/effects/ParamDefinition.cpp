/*
 * Turns one parameter record into the host's parameter definition. hostParamDef zero-fills the
 * definition and sets the id, the display name (cut to the name buffer) and the hidden flag. It
 * then fills the fields for the record's type, using helpers for sliders and popups. Record names
 * decide some choices, such as which sliders show whole numbers and which can't be keyframed.
 */
#include "effects/ParamDefinition.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "effects/FixedText.h"

namespace qf {

namespace {

// The records keep the names the rules match on; the user sees the effects' display names.
std::string_view displayName(std::string_view name) {
    if (name == "New Effector") return "New Modifier";
    if (name == "New Field") return "New Zone";
    return name;
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

constexpr short kStripHeight = 56;
// Upper end of the hidden floats' range. The instance id read in EffectChanges is clamped to the
// same value.
constexpr float kHiddenFloatMaximum = 1000000;
constexpr PF_Pixel8 kOpaqueWhite{255, 255, 255, 255};

void setFloatSlider(PF_ParamDef& def, const ParamDescriptor& d) {
    const std::string_view name = d.name;
    def.param_type = PF_Param_FLOAT_SLIDER;
    def.flags = PF_ParamFlag_SUPERVISE;
    // These two can't be keyframed.
    if (isOneOf(name, {"Pool Size", "Object Index"})) def.flags |= PF_ParamFlag_CANNOT_TIME_VARY;
    PF_FloatSliderDef& s = def.u.fs_d;
    // The drag range starts at the valid minimum but may end below the valid maximum. With maximum
    // 1000 and slider maximum 100, typed values up to 1000 are still accepted.
    s.valid_min = s.slider_min = static_cast<float>(d.minimum);
    s.valid_max = static_cast<float>(d.maximum);
    s.slider_max = static_cast<float>(d.sliderMaximum);
    s.dephault = static_cast<float>(d.defaultValue);
    s.value = s.dephault;
    // Whole-number sliders show no decimals; the others show one.
    s.precision = isOneOf(name, {"Count", "Pool Size", "Seed", "Object Index"}) ? 0 : 1;
    s.display_flags = 0;
}

void setPopup(PF_ParamDef& def, const ParamDescriptor& d) {
    def.param_type = PF_Param_POPUP;
    def.flags = PF_ParamFlag_SUPERVISE | PF_ParamFlag_CANNOT_TIME_VARY;
    PF_PopupDef& p = def.u.pd;
    p.dephault = static_cast<short>(d.defaultValue);
    p.value = p.dephault;
    // Choices are separated by '|', so "A|B|C" has two bars and gives 3; an empty list still
    // counts 1.
    p.num_choices = static_cast<short>(std::count(d.items, d.items + std::strlen(d.items), '|') + 1);
    p.namesptr = d.items;
}

}  // namespace

PF_ParamDef hostParamDef(const ParamDescriptor& d) {
    // Zero-filled, so any field a case doesn't set stays 0, such as a hidden float's minimum and
    // initial value.
    PF_ParamDef def{};
    def.uu.id = static_cast<A_long>(d.id);
    copyFixedText(def.name, sizeof def.name, displayName(d.name));
    // Only a value of exactly 1 hides the parameter. A case below that assigns ui_flags replaces
    // this.
    if (d.hidden == 1) def.ui_flags = PF_PUI_INVISIBLE;

    switch (d.type) {
        case ParamType::CustomStrip:
            def.param_type = PF_Param_NO_DATA;
            // A parameter with no value whose control area the effect draws itself.
            def.ui_flags = PF_PUI_CONTROL;
            def.ui_width = 0;
            def.ui_height = kStripHeight;
            break;
        case ParamType::HiddenFloat:
            def.param_type = PF_Param_FLOAT_SLIDER;
            def.ui_flags = PF_PUI_INVISIBLE;
            def.flags = PF_ParamFlag_CANNOT_TIME_VARY | PF_ParamFlag_CANNOT_INTERP;
            def.u.fs_d.valid_max = def.u.fs_d.slider_max = kHiddenFloatMaximum;
            break;
        case ParamType::GroupStart:
            def.param_type = PF_Param_GROUP_START;
            if (d.startCollapsed == 1) def.flags = PF_ParamFlag_START_COLLAPSED;
            break;
        case ParamType::GroupEnd:
            def.param_type = PF_Param_GROUP_END;
            break;
        case ParamType::FloatSlider:
            setFloatSlider(def, d);
            break;
        case ParamType::Popup:
            setPopup(def, d);
            break;
        case ParamType::Point3D:
            def.param_type = PF_Param_POINT_3D;
            def.u.point3d_d.x_value = def.u.point3d_d.x_dephault = d.defaultValue;
            def.u.point3d_d.y_value = def.u.point3d_d.y_dephault = d.yDefault;
            def.u.point3d_d.z_value = def.u.point3d_d.z_dephault = d.zDefault;
            break;
        case ParamType::Checkbox:
            def.param_type = PF_Param_CHECKBOX;
            // Any nonzero default starts checked.
            def.u.bd.value = def.u.bd.dephault = d.defaultValue != 0 ? 1 : 0;
            def.u.bd.nameptr = "";
            break;
        case ParamType::Color:
            def.param_type = PF_Param_COLOR;
            // Colours start opaque white whatever the record's default.
            def.u.cd.value = def.u.cd.dephault = kOpaqueWhite;
            break;
        case ParamType::Button:
            def.param_type = PF_Param_BUTTON;
            // Supervised so that a click reaches userChangedParam, which queues the record's
            // action. items supplies the button's label.
            def.flags = PF_ParamFlag_SUPERVISE;
            def.u.button_d.namesptr = d.items;
            break;
        case ParamType::CoordinateVersionFloat:
            // Projects saved before this parameter existed read the value (0); new instances
            // start at the default (1).
            def.param_type = PF_Param_FLOAT_SLIDER;
            def.ui_flags = PF_PUI_INVISIBLE;
            def.flags = PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS | PF_ParamFlag_CANNOT_INTERP |
                        PF_ParamFlag_CANNOT_TIME_VARY;
            def.u.fs_d.valid_max = def.u.fs_d.slider_max = 1;
            def.u.fs_d.dephault = 1;
            def.u.fs_d.value = 0;
            break;
    }
    return def;
}

}  // namespace qf
