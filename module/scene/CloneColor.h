#pragma once
#include <optional>
#include <vector>

#include "math/Matrix4.h"
#include "scene/CloneColorSettings.h"
#include "scene/CloneLayout.h"
#include "scene/ColorTransform.h"

namespace qf {

// The inverse of a layer-to-world matrix, or none when it is singular or holds a value that is
// not finite.
std::optional<Matrix4> usableInverse(const Matrix4& layerToWorld);

struct ZoneInput {
    ZoneSettings settings;
    // usableInverse of the zone layer's layer-to-world matrix; not read for a disabled zone.
    std::optional<Matrix4> worldToZone;
};

struct ModifierInput {
    ModifierSettings settings;
    // Zone n at index n - 1; none where the layer control names no layer.
    std::vector<std::optional<ZoneInput>> zones;
};

struct GeneratorInput {
    GeneratorSettings settings;
    Matrix4 toWorld;  // the generator's layer-to-world matrix
    // Modifier n at index n - 1; none where the layer control names no layer.
    std::vector<std::optional<ModifierInput>> modifiers;
};

// The colour change a generator's modifiers give one of its clones, applied in the modifiers'
// order: each enabled modifier tints the clone toward its colour by its value, strength and
// colour strength, weighted by its enabled zones at the clone's layout position in world
// space. Only the first maxModifiers modifiers and maxZones zones of each are read.
// A zone whose matrix is singular or not finite is passed over like an absent one. Where the
// clone's world position is not finite, nothing is tinted instead of giving a colour that is
// not a number.
ColorTransform cloneColor(const GeneratorInput& generator, const ClonePlacement& clone);

}  // namespace qf
