/*
 * Works out the colour change one clone gets from its generator's modifiers. The clone's layout
 * position is carried into world space. At that point each enabled modifier weighs its enabled
 * zones. The zone weight, the modifier's value for the clone's slot and its colour settings then
 * decide how far it tints a single ColorTransform, in modifier order.
 */
#include "scene/CloneColor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "scene/ModifierValue.h"
#include "scene/ZoneValue.h"

namespace qf {

namespace {

bool isFinite(const Vec3& v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// The modifier's zones weighed at a world position. A zone whose matrix has no inverse can't
// place the position and is passed over like an absent one.
float zoneWeight(const ModifierInput& modifier, const Vec3& worldPosition) {
    ZoneWeight weight;
    // Zones past maxZones are never read, however many entries the vector holds.
    const size_t zones = std::min<size_t>(modifier.zones.size(), maxZones);
    for (size_t z = 0; z < zones; ++z) {
        const std::optional<ZoneInput>& zone = modifier.zones[z];
        // Absent zones, disabled zones and zones with no usable inverse add nothing to the weight.
        if (!zone || !zone->settings.enabled || !zone->worldToZone) continue;
        const Vec3 inZone = projectPoint(*zone->worldToZone, worldPosition);
        weight.join(zoneValue(zone->settings, inZone), zone->settings.blend);
    }
    return weight.weight();
}

}  // namespace

std::optional<Matrix4> usableInverse(const Matrix4& layerToWorld) {
    try {
        return invertTransform(layerToWorld);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

ColorTransform cloneColor(const GeneratorInput& generator, const ClonePlacement& clone) {
    ColorTransform color;
    const Vec3 worldPosition = projectPoint(generator.toWorld, layoutPosition(generator.settings, clone));
    // A NaN or infinite position would carry into every zone value, so the default-constructed
    // transform is returned with no modifier applied.
    if (!isFinite(worldPosition)) return color;
    // Worked out once, because each modifier's value takes the same count.
    const int count = layoutCount(generator.settings);
    const size_t modifiers = std::min<size_t>(generator.modifiers.size(), maxModifiers);
    for (size_t m = 0; m < modifiers; ++m) {
        const std::optional<ModifierInput>& modifier = generator.modifiers[m];
        if (!modifier || !modifier->settings.enabled) continue;
        // Zones are weighed at the one world position, so every modifier sees the same clone
        // point.
        const float weight = zoneWeight(*modifier, worldPosition);
        const double value = modifierValue(modifier->settings, clone.slot, count);
        applyTint(color, modifier->settings.color, tintAmount(modifier->settings, value, weight));
    }
    return color;
}

}  // namespace qf
