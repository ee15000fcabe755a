#include "scene/SourcePick.h"

#include <algorithm>
#include <cmath>

#include "scene/ControlConversions.h"
#include "scene/SeededUnit.h"

namespace qf {

size_t sourceInOrder(int slot, size_t count) { return static_cast<size_t>(std::max(slot, 0)) % count; }

size_t sourceAtRandom(float seed, int slot, size_t count) {
    const double unit = seededUnit(numberControl(seed), std::max(slot, 0));
    const double index = std::trunc(static_cast<double>(count) * unit);
    // The unit is below 1, so the index is too; the clamp only guards the conversion.
    return std::min(static_cast<size_t>(std::max(index, 0.0)), count - 1);
}

}  // namespace qf
