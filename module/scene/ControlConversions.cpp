#include "scene/ControlConversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qf {

float numberControl(float value) {
    if (std::isnan(value)) return 0.0f;
    constexpr float largest = std::numeric_limits<float>::max();
    return std::clamp(value, -largest, largest);
}

int integerControl(float value) {
    if (std::isnan(value)) return 0;
    // Compared as doubles: int's limits are exact there, and a cast out of range is undefined.
    const double truncated = std::trunc(static_cast<double>(value));
    constexpr double lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(truncated, lowest, highest));
}

int limitedCountControl(float value, int limit) { return std::clamp(integerControl(value), 0, limit); }

bool switchControl(float value) { return numberControl(value) > 0.5f; }

bool enabledControl(float value) { return !(numberControl(value) < 0.5f); }

}  // namespace qf
