#pragma once
#include <array>

namespace qf {

// A change of colour: each of red, green and blue becomes colour * mul + add.
struct ColorTransform {
    std::array<float, 3> mul{1, 1, 1};
    std::array<float, 3> add{0, 0, 0};

    bool operator==(const ColorTransform&) const = default;
};

// Moves the transform's result toward `color` by k in [0, 1]: what it gave keeps 1 - k of its
// weight. A later tint so scales the tints before it.
void applyTint(ColorTransform& transform, const std::array<float, 3>& color, float k);

}  // namespace qf
