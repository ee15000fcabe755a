#include "scene/CloneRecordFields.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "scene/ControlConversions.h"

namespace qf {

int slotFromText(std::string_view text) {
    // strtoll saturates at the limits of long long instead of wrapping.
    const long long value = std::strtoll(std::string(text).c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, 0, INT_MAX));
}

Vec3 basePositionFromText(std::string_view text) {
    Vec3 position{0, 0, 0};
    for (int axis = 0; axis < 3; ++axis) {
        const size_t comma = text.find(',');
        const std::string part(text.substr(0, comma));
        position[axis] = numberControl(static_cast<float>(std::strtod(part.c_str(), nullptr)));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return position;
}

}  // namespace qf
