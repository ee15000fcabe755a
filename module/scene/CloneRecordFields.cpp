/*
 * Parses a clone record's "slot" and "base" fields from text.
 */
#include "scene/CloneRecordFields.h"

#include <algorithm>

#include "host/RecordNumbers.h"

namespace qf {

int slotFromText(std::string_view text) { return std::max(recordInt(text), 0); }

Vec3 basePositionFromText(std::string_view text) {
    Vec3 position{0, 0, 0};
    for (int axis = 0; axis < 3; ++axis) {
        // Each part runs up to the next comma. Text without one is read as the last part, leaving
        // later axes at 0: "10,20" gives (10, 20, 0).
        const size_t comma = text.find(',');
        position[axis] = recordFloat(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return position;
}

}  // namespace qf
