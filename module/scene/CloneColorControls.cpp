/*
 * Builds generator, modifier and zone settings from one layer's control map, with one named "QF "
 * control per setting. Each reader passes the setting's own default as the value for an absent
 * control. The raw float then goes through a conversion that fixes its type and range: number,
 * integer, switch, popup choice, or a count of layers held to maxModifiers or maxZones.
 */
#include "scene/CloneColorControls.h"

#include "scene/ControlConversions.h"

namespace qf {

namespace {

float number(const ControlMap& controls, const char* name, float whenAbsent) {
    // An absent control's default also passes through numberControl, so every result has the same
    // treatment.
    return numberControl(controlValue(controls, name, whenAbsent));
}

// The first three values: x, y, z of a point or red, green, blue of a colour.
std::array<float, 3> triple(const ControlMap& controls, const char* name, const std::array<float, 3>& whenAbsent) {
    // An absent control returns whenAbsent as it is, without numberControl; a present one has only
    // its first three values read.
    const auto found = controls.find(name);
    if (found == controls.end()) return whenAbsent;
    const auto& v = found->second.v;
    return {numberControl(v[0]), numberControl(v[1]), numberControl(v[2])};
}

}  // namespace

GeneratorSettings generatorSettingsFrom(const ControlMap& controls) {
    GeneratorSettings g;
    g.count = number(controls, "QF Count", g.count);
    g.capacity = number(controls, "QF Capacity", g.capacity);
    g.layout = cloneLayoutFromControl(controlValue(controls, "QF Layout", static_cast<float>(g.layout)));
    // The literal 1 matches the true default of centred, so an absent control leaves the layout
    // centred.
    g.centred = switchControl(controlValue(controls, "QF Center", 1));
    g.spacing = triple(controls, "QF Spacing", g.spacing);
    // With no "QF Grid" control the default cells stay; each present axis is truncated through
    // integerControl.
    if (const auto grid = controls.find("QF Grid"); grid != controls.end()) {
        for (int axis = 0; axis < 3; ++axis) g.grid[axis] = integerControl(grid->second.v[axis]);
    }
    g.angle = number(controls, "QF Angle", g.angle);
    g.startAngle = number(controls, "QF Start Angle", g.startAngle);
    g.radius = number(controls, "QF Radius", g.radius);
    // The number of numbered effector layer controls to follow, capped at maxModifiers; absent
    // means 0, so no modifiers.
    g.modifierCount = limitedCountControl(controlValue(controls, "QF Effectors", 0), maxModifiers);
    return g;
}

ModifierSettings modifierSettingsFrom(const ControlMap& controls) {
    ModifierSettings m;
    m.enabled = enabledControl(controlValue(controls, "QF Enabled", 1));
    // The default is cast to float so an absent control maps back to the same kind.
    m.kind = modifierKindFromControl(controlValue(controls, "QF Effector Type", static_cast<float>(m.kind)));
    m.strength = number(controls, "QF Strength", m.strength);
    m.seed = number(controls, "QF Seed", m.seed);
    m.stepOffset = number(controls, "QF Step Offset", m.stepOffset);
    m.color = triple(controls, "QF Color", m.color);
    m.colorStrength = number(controls, "QF Color Strength", m.colorStrength);
    m.zoneCount = limitedCountControl(controlValue(controls, "QF Fields", 0), maxZones);
    return m;
}

ZoneSettings zoneSettingsFrom(const ControlMap& controls) {
    ZoneSettings z;
    z.enabled = enabledControl(controlValue(controls, "QF Enabled", 1));
    z.shape = zoneShapeFromControl(controlValue(controls, "QF Field Type", static_cast<float>(z.shape)));
    z.size = triple(controls, "QF Size", z.size);
    z.rotation = number(controls, "QF Rotation", z.rotation);
    z.sweep = number(controls, "QF Sweep", z.sweep);
    z.falloff = number(controls, "QF Falloff", z.falloff);
    z.smooth = switchControl(controlValue(controls, "QF Smooth", 1));
    z.invert = switchControl(controlValue(controls, "QF Invert", 0));
    // Modifiers and zones both use "QF Strength"; each reads it from its own layer's map.
    z.strength = number(controls, "QF Strength", z.strength);
    z.blend = zoneBlendFromControl(controlValue(controls, "QF Blend", static_cast<float>(z.blend)));
    return z;
}

}  // namespace qf
