/*
 * Decides which parameters to hide from the kind's current popup choices. Each kind has a table of
 * rules that pair parameter names with a test on those choices. A record is hidden when any rule
 * naming it says so. `readVisibilityInputs` reads the popup values by name through
 * `valueParamIndex`, and `isVisibilityManaged` decides which records the rules are asked about.
 */
#include "effects/VisibilityRules.h"

#include <algorithm>
#include <initializer_list>

#include "effects/ParamTables.h"

namespace qf {

namespace {

using Inputs = VisibilityInputs;

// One rule: the records it names (whole names, or names starting with a text) and when it
// hides them.
struct Rule {
    // When true, a name matches if it starts with one of `names`. The prefix "Spacing" matches the
    // "Spacing" group start and "Spacing X/Y/Z".
    bool prefix;
    std::initializer_list<std::string_view> names;
    bool (*hides)(const Inputs&);

    bool matches(std::string_view name) const {
        return std::any_of(names.begin(), names.end(), [&](std::string_view n) {
            // `substr` stops at the name's end, so a name shorter than the prefix never matches
            // it.
            return prefix ? name.substr(0, n.size()) == n : name == n;
        });
    }
};

// "Mode" item 2 is "Arrange".
bool arrange(const Inputs& in) { return in.mode == 2; }

// "Layout" items are numbered Linear 1, Radial 2, Grid 2D 3 and Grid 3D 4. "Geometry Type" 1 is
// source artwork and 7 is an imported model. "Material" names the group start, and "Texture" is
// matched whole, so "Texture Reset" is listed separately.
const Rule kControllerRules[] = {
    {false, {"Count", "Layout", "Center", "Seed"}, [](const Inputs& in) { return arrange(in); }},
    {false, {"Sources", "Selection"},
     [](const Inputs& in) { return arrange(in) || in.geometry >= 2; }},
    {true, {"Spacing"}, [](const Inputs& in) { return in.layout == 2 || arrange(in); }},
    {true, {"Grid"}, [](const Inputs& in) { return arrange(in) || in.layout < 3; }},
    // Applies together with the rule above: only Grid 3D shows it.
    {false, {"Grid Z"}, [](const Inputs& in) { return in.layout != 4; }},
    {false, {"Radius", "Angle", "Start Angle", "Align"},
     [](const Inputs& in) { return in.layout != 2 || arrange(in); }},
    {false, {"Material", "Base Color", "Metallic", "Roughness", "Texture", "Texture Reset"},
     [](const Inputs& in) { return in.geometry == 1; }},
    {false, {"Relink", "Use Model Materials"}, [](const Inputs& in) { return in.geometry != 7; }},
};

// "Type" item 2 is Variation, which shows "Seed". Item 3 is Sequence, which shows "Step Offset".
const Rule kEffectorRules[] = {
    {false, {"Seed"}, [](const Inputs& in) { return in.type != 2; }},
    {false, {"Step Offset"}, [](const Inputs& in) { return in.type != 3; }},
};

// "Shape" item 2 is the radial sweep.
const Rule kFieldRules[] = {
    {false, {"Sweep", "Sweep Rotation"}, [](const Inputs& in) { return in.shape != 2; }},
};

template <size_t N>
bool anyRuleHides(const Rule (&rules)[N], std::string_view name, const Inputs& inputs) {
    // A record is hidden when any rule both matches its name and hides for these inputs. No rule
    // can force a record visible.
    return std::any_of(std::begin(rules), std::end(rules), [&](const Rule& rule) {
        return rule.matches(name) && rule.hides(inputs);
    });
}

}  // namespace

A_long popupValue(EffectKind kind, PF_ParamDef* params[], const char* name) {
    // `params` is indexed by host index, and the value read is the popup's current item.
    return params[valueParamIndex(kind, name)]->u.pd.value;
}

// Only the kind's own popups are read; the other fields are left as constructed.
VisibilityInputs readVisibilityInputs(EffectKind kind, PF_ParamDef* params[]) {
    VisibilityInputs inputs;
    switch (kind) {
        case EffectKind::Controller:
            inputs.mode = popupValue(kind, params, "Mode");
            inputs.layout = popupValue(kind, params, "Layout");
            inputs.geometry = popupValue(kind, params, "Geometry Type");
            break;
        case EffectKind::Effector:
            inputs.type = popupValue(kind, params, "Type");
            break;
        default:
            inputs.shape = popupValue(kind, params, "Shape");
            break;
    }
    return inputs;
}

// Group starts are managed, so a hidden group start hides its group. Records with `hidden` set to
// 1, such as "Legacy Position", are never changed.
bool isVisibilityManaged(const ParamDescriptor& d) {
    switch (d.type) {
        case ParamType::CustomStrip:
        case ParamType::HiddenFloat:
        case ParamType::GroupEnd:
        case ParamType::CoordinateVersionFloat:
            return false;
        default:
            return d.hidden != 1;
    }
}

// Any kind other than Controller or Effector uses the Field rules.
bool isHiddenByRules(EffectKind kind, std::string_view name, const VisibilityInputs& inputs) {
    switch (kind) {
        case EffectKind::Controller: return anyRuleHides(kControllerRules, name, inputs);
        case EffectKind::Effector: return anyRuleHides(kEffectorRules, name, inputs);
        default: return anyRuleHides(kFieldRules, name, inputs);
    }
}

}  // namespace qf
