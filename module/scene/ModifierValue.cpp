/*
 * Derives a modifier's per-clone value and, from it and the zone weight, a tint amount held to [0,
 * 1].
 */
#include "scene/ModifierValue.h"

#include <algorithm>
#include <cmath>

#include "scene/SeededUnit.h"

namespace qf {

double modifierValue(const ModifierSettings& modifier, int slot, int layoutCount) {
    switch (modifier.kind) {
        case ModifierKind::variation:
            return seededUnit(modifier.seed, slot, variationSeedOffset);
        case ModifierKind::sequence:
            // A single clone still divides by 1.
            return (modifier.stepOffset + static_cast<double>(slot)) / (std::max(layoutCount, 2) - 1);
        case ModifierKind::transform:
            break;
    }
    return 1;
}

float tintAmount(const ModifierSettings& modifier, double value, float weight) {
    const double weighted = static_cast<double>(weight) * modifier.strength / 100.0;
    const double k = value * weighted * (modifier.colorStrength / 100.0);
    // Value 1, weight 1 and both strengths 50 give 1 × 0.5 × 0.5 = 0.25.
    return std::isnan(k) ? 0.0f : static_cast<float>(std::clamp(k, 0.0, 1.0));
}

}  // namespace qf
