#pragma once
#include <algorithm>

#include "math/Vec3.h"

namespace qf {

// The world-space box around everything a frame draws. Empty until the first point.
struct SceneBox {
    Vec3 min{1e30f, 1e30f, 1e30f};
    Vec3 max{-1e30f, -1e30f, -1e30f};

    void include(const Vec3& point) {
        for (int axis = 0; axis < 3; ++axis) {
            min[axis] = std::min(min[axis], point[axis]);
            max[axis] = std::max(max[axis], point[axis]);
        }
    }
    // Corner c takes the maximum x for bit 0, y for bit 1, z for bit 2.
    Vec3 corner(int c) const {
        return {(c & 1) ? max[0] : min[0], (c & 2) ? max[1] : min[1], (c & 4) ? max[2] : min[2]};
    }
};

}  // namespace qf
