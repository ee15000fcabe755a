/*
 * Builds the three effects' parameter lists from base tables and answers lookups on them by host
 * index or by name. Every table record starts from the defaults in `record`, and each helper
 * changes only the fields its type uses. `lists()` expands all three tables together on first use
 * and keeps them in one function-local static. `paramDescriptors`, `descriptorAt` and
 * `valueParamIndex` all read through that static. Position i of an expanded list holds host
 * parameter i + 1.
 */
#include "effects/ParamTables.h"

#include <cstring>

#include "host/EffectAction.h"

namespace qf {

namespace {

// Fields a type doesn't use keep these values.
constexpr double kUnusedMaximum = 100;

// The shared defaults are value 0, minimum 0, maximum and slider maximum 100, y and z 0, empty
// items text, not collapsed, id 0 and not hidden.
ParamDescriptor record(const char* name, ParamType type) {
    return {name, type, 0, 0, kUnusedMaximum, kUnusedMaximum, 0, 0, "", 0, 0, 0};
}

ParamDescriptor strip() { return record("", ParamType::CustomStrip); }
ParamDescriptor instanceId() { return record("Instance ID", ParamType::HiddenFloat); }
ParamDescriptor groupEnd() { return record("", ParamType::GroupEnd); }

// The flag is kept as a 0 or 1 byte, not as a bool.
ParamDescriptor groupStart(const char* name, bool collapsed) {
    ParamDescriptor d = record(name, ParamType::GroupStart);
    d.startCollapsed = collapsed ? 1 : 0;
    return d;
}

// The values are stored as given, with no check that minimum ≤ value ≤ maximum. The slider maximum
// is separate from the maximum: "Count" allows 0 to 5000 but has a slider maximum of 100.
ParamDescriptor slider(const char* name, double value, double minimum, double maximum,
                       double sliderMaximum) {
    ParamDescriptor d = record(name, ParamType::FloatSlider);
    d.defaultValue = value;
    d.minimum = minimum;
    d.maximum = maximum;
    d.sliderMaximum = sliderMaximum;
    return d;
}

// A slider over the wide range that positions, rotations, scales and sizes use.
ParamDescriptor wide(const char* name, double value) {
    // The range is −100000 to 100000 with a slider maximum of 1000. `expandPositionParams` uses
    // the same numbers for the position sliders.
    return slider(name, value, -100000, 100000, 1000);
}

// `item` is 1-based and is stored as a double in `defaultValue`. For example, `popup("Mode", 2,
// ...)` starts on "Arrange".
ParamDescriptor popup(const char* name, int item, const char* items) {
    ParamDescriptor d = record(name, ParamType::Popup);
    d.defaultValue = item;
    d.items = items;
    return d;
}

// A point keeps x, y and z at 0 from `record`. The expansion copies these three values into the
// "Position X/Y/Z" sliders.
ParamDescriptor point(const char* name) { return record(name, ParamType::Point3D); }

ParamDescriptor checkbox(const char* name, bool on) {
    ParamDescriptor d = record(name, ParamType::Checkbox);
    d.defaultValue = on ? 1 : 0;
    return d;
}

ParamDescriptor color(const char* name) { return record(name, ParamType::Color); }

// The action code is converted into `defaultValue`, and the label goes in `items`.
ParamDescriptor button(const char* name, EffectActionCode action, const char* label) {
    ParamDescriptor d = record(name, ParamType::Button);
    d.defaultValue = action;
    d.items = label;
    return d;
}

// These item lists are shared by several popups, so their item numbers agree. `stripTitle` and the
// Field rules read "Shape" items in this order, where 2 is the radial sweep.
constexpr const char* kEffectorTypes = "Transform|Variation|Sequence";
constexpr const char* kFieldShapes = "Linear|Radial sweep|Box|Spherical";

// Records appear in host order. The expansion numbers them by position, so inserting, removing or
// moving a record changes the id of every later record. Names must stay as the visibility rules
// and `valueParamIndex` match them.
std::vector<ParamDescriptor> controllerBase() {
    return {
        strip(),
        instanceId(),
        groupStart("Object", false),
        popup("Mode", 2, "Repeat|Arrange"),
        popup("Layout", 1, "Linear|Radial|Grid 2D|Grid 3D"),
        popup("Sources", 1, "Individual layers|Whole composition"),
        popup("Selection", 1, "Sequential|Random"),
        slider("Count", 10, 0, 5000, 100),
        groupStart("Spacing", true),
        wide("Spacing X", 120),
        wide("Spacing Y", 0),
        wide("Spacing Z", 0),
        groupEnd(),
        groupStart("Grid", true),
        wide("Grid X", 5),
        wide("Grid Y", 5),
        wide("Grid Z", 5),
        groupEnd(),
        slider("Radius", 300, 0, 100000, 1000),
        slider("Angle", 360, -36000, 36000, 360),
        slider("Start Angle", 0, -36000, 36000, 360),
        checkbox("Center", true),
        checkbox("Align", false),
        slider("Seed", 1, 0, 1000000, 100),
        groupEnd(),
        groupStart("Transform", true),
        point("Position"),
        groupStart("Rotation", true),
        wide("Rotation X", 0),
        wide("Rotation Y", 0),
        wide("Rotation Z", 0),
        groupEnd(),
        groupStart("Scale", true),
        wide("Scale X", 100),
        wide("Scale Y", 100),
        wide("Scale Z", 100),
        groupEnd(),
        groupEnd(),
        groupStart("Modifiers and Zones", true),
        popup("New Effector", 1, kEffectorTypes),
        button("Modifier", AddModifier, "Add modifier"),
        popup("New Field", 1, kFieldShapes),
        button("Zone", AddZone, "Add zone"),
        groupEnd(),
        groupStart("Display", true),
        popup("Quality", 1, "Preview|Final"),
        groupEnd(),
        groupStart("Objects", true),
        slider("Pool Size", 100, 0, 5000, 100),
        button("Pool", UpdateObjects, "Update objects"),
        button("Contents", OpenChildLayers, "Open child layers"),
        button("Source Artwork", OpenSources, "Open sources"),
        groupEnd(),
        groupStart("Geometry", true),
        popup("Geometry Type", 1, "Source artwork|Cube|Sphere|Plane|Cylinder|Torus|Imported model"),
        button("Model", ImportModel, "Import model..."),
        groupEnd(),
        groupStart("Material", true),
        color("Base Color"),
        slider("Metallic", 0, 0, 100, 100),
        slider("Roughness", 50, 0, 100, 100),
        checkbox("Use Model Materials", true),
        button("Texture", ChooseTexture, "Choose texture..."),
        button("Texture Reset", ClearTexture, "Clear texture"),
        groupEnd(),
        groupStart("Individual Objects", true),
        slider("Object Index", 1, 1, 5000, 100),
        button("Select", ShowChildLayer, "Show child layer"),
        button("Source Copy", MakeUnique, "Make unique"),
        groupEnd(),
        groupStart("Project Assets", true),
        button("Relink", RelinkModel, "Relink model..."),
        button("Collect", CollectProject, "Collect project..."),
        groupEnd(),
    };
}

// The table has one point, "Position". The expansion turns it into the legacy point plus a slider
// group.
std::vector<ParamDescriptor> effectorBase() {
    return {
        strip(),
        instanceId(),
        groupStart("Modifier", false),
        popup("Type", 1, kEffectorTypes),
        slider("Strength", 100, -1000, 1000, 100),
        groupEnd(),
        groupStart("Transform", false),
        point("Position"),
        groupStart("Rotation", true),
        wide("Rotation X", 0),
        wide("Rotation Y", 0),
        wide("Rotation Z", 0),
        groupEnd(),
        groupStart("Scale", true),
        // A modifier adds to the clone's scale, so it starts at no change.
        wide("Scale X", 0),
        wide("Scale Y", 0),
        wide("Scale Z", 0),
        groupEnd(),
        slider("Opacity", 0, -100, 100, 100),
        groupEnd(),
        groupStart("Appearance", true),
        color("Color"),
        slider("Color Strength", 0, 0, 100, 100),
        groupEnd(),
        groupStart("Variation", true),
        slider("Seed", 1, 0, 1000000, 100),
        slider("Step Offset", 0, -5000, 5000, 100),
        groupEnd(),
        groupStart("Zones", true),
        popup("New Field", 1, kFieldShapes),
        button("Zone", AddZone, "Add zone"),
        groupEnd(),
    };
}

// The popup item order is the one `isHiddenByRules` and `stripTitle` read: "Shape" 2 shows "Sweep"
// and "Sweep Rotation".
std::vector<ParamDescriptor> fieldBase() {
    return {
        strip(),
        instanceId(),
        groupStart("Zone", false),
        popup("Shape", 1, kFieldShapes),
        slider("Strength", 100, 0, 1000, 100),
        popup("Blend", 1, "Add|Multiply|Max"),
        groupEnd(),
        groupStart("Transform", false),
        point("Position"),
        groupStart("Rotation", true),
        wide("Rotation X", 0),
        wide("Rotation Y", 0),
        wide("Rotation Z", 0),
        groupEnd(),
        groupStart("Size", true),
        wide("Size X", 500),
        wide("Size Y", 500),
        wide("Size Z", 500),
        groupEnd(),
        groupEnd(),
        groupStart("Remapping", true),
        slider("Falloff", 100, 0.01, 10000, 300),
        checkbox("Smooth", true),
        checkbox("Invert", false),
        slider("Sweep", 360, 0.01, 360, 360),
        slider("Sweep Rotation", 0, -36000, 36000, 360),
        groupEnd(),
        groupStart("Placement", true),
        button("Guide", EditPlacement, "Edit placement"),
        groupEnd(),
    };
}

// Ids of the records the expansion adds; stored in projects like the others.
constexpr uint32_t kPositionGroupId = 2001;
// The position group takes ids 2001 to 2005, from group start to group end. These stay clear of
// position-based ids only while a base table has fewer than 2001 records.
constexpr uint32_t kCoordinateVersionId = 2090;
// These match the range and slider maximum of `wide`.
constexpr double kPositionRange = 100000;
constexpr double kPositionSliderMaximum = 1000;

struct EffectParamLists {
    std::vector<ParamDescriptor> controller;
    std::vector<ParamDescriptor> effector;
    std::vector<ParamDescriptor> field;
};

// A function-local static is initialised once, and that initialisation is thread-safe. After it,
// the lists are only read, which is why `paramDescriptors` may be called from any thread.
const EffectParamLists& lists() {
    static const EffectParamLists built{expandPositionParams(controllerBase()),
                                        expandPositionParams(effectorBase()),
                                        expandPositionParams(fieldBase())};
    return built;
}

}  // namespace

// Each record is copied, and its id is its 1-based position in the base table. The point counts,
// but the inserted records do not. In the Controller table the point is base record 27, so the
// legacy point has id 27 at host index 27. The group takes 2001 to 2005 at host indices 28 to 32,
// and the "Rotation" group keeps id 28 but sits at host index 33.
std::vector<ParamDescriptor> expandPositionParams(const std::vector<ParamDescriptor>& base) {
    std::vector<ParamDescriptor> expanded;
    // This is only a capacity hint: one point adds four records and the version record adds one.
    // Because the group ids are fixed, each base table may hold at most one point.
    expanded.reserve(base.size() + 6);
    uint32_t position = 0;
    for (ParamDescriptor d : base) {
        d.id = ++position;
        if (d.type != ParamType::Point3D) {
            expanded.push_back(d);
            continue;
        }
        // The legacy record keeps the point's type, defaults and position-based id. Setting
        // `hidden` to 1 also makes `isVisibilityManaged` skip it, so the rules never show it.
        ParamDescriptor legacy = d;
        legacy.name = "Legacy Position";
        legacy.hidden = 1;
        expanded.push_back(legacy);

        uint32_t id = kPositionGroupId;
        ParamDescriptor group = groupStart("Position", false);
        group.id = id++;
        expanded.push_back(group);
        // The point's x default is in `defaultValue`, and y and z are in their own fields.
        const std::pair<const char*, double> axes[] = {
            {"Position X", d.defaultValue}, {"Position Y", d.yDefault}, {"Position Z", d.zDefault}};
        for (const auto& [name, value] : axes) {
            ParamDescriptor axis =
                slider(name, value, -kPositionRange, kPositionRange, kPositionSliderMaximum);
            axis.id = id++;
            expanded.push_back(axis);
        }
        ParamDescriptor end = groupEnd();
        // After the group and three sliders, `id` has reached 2005.
        end.id = id;
        expanded.push_back(end);
    }
    // Appended after the loop, this record is the last host parameter of every list. It keeps
    // every other value from `record`, including a default of 0.
    ParamDescriptor version = record("Coordinate Version", ParamType::CoordinateVersionFloat);
    version.id = kCoordinateVersionId;
    expanded.push_back(version);
    return expanded;
}

// Any kind other than Controller or Effector gets the Field list.
const std::vector<ParamDescriptor>& paramDescriptors(EffectKind kind) {
    switch (kind) {
        case EffectKind::Controller: return lists().controller;
        case EffectKind::Effector: return lists().effector;
        default: return lists().field;
    }
}

// Index 0, the input layer, and any index past the end both give null. Index 1 maps to `list[0]`.
const ParamDescriptor* descriptorAt(EffectKind kind, int index) {
    const std::vector<ParamDescriptor>& list = paramDescriptors(kind);
    if (index < 1 || static_cast<size_t>(index) > list.size()) return nullptr;
    return &list[static_cast<size_t>(index) - 1];
}

// A linear scan that returns i + 1, so the result is a host index. Skipping group records keeps
// group names such as "Position" or "Transform" from shadowing value records. `strcmp` needs a
// non-null `name`, and every table record has one.
int valueParamIndex(EffectKind kind, const char* name) {
    const std::vector<ParamDescriptor>& list = paramDescriptors(kind);
    for (size_t i = 0; i < list.size(); ++i) {
        const ParamType type = list[i].type;
        if (type == ParamType::GroupStart || type == ParamType::GroupEnd) continue;
        if (std::strcmp(list[i].name, name) == 0) return static_cast<int>(i + 1);
    }
    return 0;
}

}  // namespace qf
