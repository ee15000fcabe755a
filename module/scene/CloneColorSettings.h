#pragma once
#include <array>

#include "math/Vec3.h"

namespace qf {

// What the generator, modifier and zone layers contribute to a clone's colour, as read from
// their "QF " controls. The defaults are what an absent control means.

// The most modifiers a generator applies, and the most zones a modifier is shaped by.
constexpr int maxModifiers = 32;
constexpr int maxZones = 32;

// "QF Layout": the values of the Controller's layout popup, and 5 for the clones' own base
// positions. Any other value places every clone at the generator's origin.
enum class CloneLayout { none = 0, linear = 1, radial = 2, grid2D = 3, grid3D = 4, basePositions = 5 };

// "QF Effector Type"; any other value acts as Transform.
enum class ModifierKind { transform = 1, variation = 2, sequence = 3 };

// "QF Field Type", the Zone's shape popup; any other value is spherical.
enum class ZoneShape { linear = 1, radialSweep = 2, box = 3, spherical = 4 };

// "QF Blend": how a zone joins the zones before it; any other value takes the maximum.
enum class ZoneBlend { add = 1, multiply = 2, maximum = 3 };

CloneLayout cloneLayoutFromControl(float value);
ModifierKind modifierKindFromControl(float value);
ZoneShape zoneShapeFromControl(float value);
ZoneBlend zoneBlendFromControl(float value);

struct GeneratorSettings {
    float count = 1;     // "QF Count"
    float capacity = 1;  // "QF Capacity"
    CloneLayout layout = CloneLayout::linear;
    bool centred = true;  // "QF Center"
    Vec3 spacing{120, 0, 0};
    std::array<int, 3> grid{5, 5, 5};  // cells along x, y and z
    float angle = 360;                 // degrees the radial layout spans
    float startAngle = 0;              // degrees
    float radius = 300;
    int modifierCount = 0;  // "QF Effectors", 0 to maxModifiers

    bool operator==(const GeneratorSettings&) const = default;
};

struct ModifierSettings {
    bool enabled = true;
    ModifierKind kind = ModifierKind::transform;
    float strength = 100;  // percent
    float seed = 1;
    float stepOffset = 0;
    std::array<float, 3> color{1, 1, 1};
    float colorStrength = 0;  // percent
    int zoneCount = 0;        // "QF Fields", 0 to maxZones

    bool operator==(const ModifierSettings&) const = default;
};

struct ZoneSettings {
    bool enabled = true;
    ZoneShape shape = ZoneShape::linear;
    Vec3 size{500, 500, 500};
    float rotation = 0;   // degrees, where a radial sweep starts
    float sweep = 360;    // degrees a radial sweep spans
    float falloff = 100;  // percent
    bool smooth = true;
    bool invert = false;
    float strength = 100;  // percent
    ZoneBlend blend = ZoneBlend::add;

    bool operator==(const ZoneSettings&) const = default;
};

}  // namespace qf
