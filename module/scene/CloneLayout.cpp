/*
 * Places a clone in its generator's own space from the layout settings and the clone's slot, and
 * counts how many clones a layout holds. Linear and radial positions depend on that count. Grid
 * positions depend on the cell counts. The base-positions layout takes the clone's record or its
 * chosen source's anchor. Grid products are taken in uint64_t and saturate rather than wrap.
 */
#include "scene/CloneLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "scene/ControlConversions.h"

namespace qf {

namespace {

constexpr float pi = 3.1415927f;

bool isGrid(CloneLayout layout) { return layout == CloneLayout::grid2D || layout == CloneLayout::grid3D; }

// Cells along x, y and z, at least one each; a 2-D grid has one layer.
std::array<uint64_t, 3> gridCells(const GeneratorSettings& generator) {
    // A grid value of 0 or less counts as one cell, so divisions by cell counts below never see
    // zero.
    const auto cells = [&](int axis) { return static_cast<uint64_t>(std::max(generator.grid[axis], 1)); };
    return {cells(0), cells(1), generator.layout == CloneLayout::grid3D ? cells(2) : 1};
}

// x * y, saturated at the largest uint64_t.
uint64_t saturatingProduct(uint64_t x, uint64_t y) {
    // For nonzero x, x * y exceeds the maximum exactly when y is greater than max / x; x of 0 is
    // tested first so the division never divides by zero.
    if (x != 0 && y > std::numeric_limits<uint64_t>::max() / x) return std::numeric_limits<uint64_t>::max();
    return x * y;
}

int countBeforeGrid(const GeneratorSettings& generator) {
    // Example: count 7.9 and capacity 10 give floor(7.9) = 7; a negative result becomes 0.
    const float smaller = std::min(numberControl(generator.count), numberControl(generator.capacity));
    return std::max(integerControl(std::floor(smaller)), 0);
}

Vec3 linearPosition(const GeneratorSettings& generator, int slot, int count) {
    // Centred slots are symmetric about 0. Example: count 5 gives t of -2 to 2, which at spacing x
    // 120 places clones from -240 to 240.
    const double t = generator.centred ? slot - (count - 1.0) * 0.5 : slot;
    return generator.spacing * static_cast<float>(t);
}

Vec3 radialPosition(const GeneratorSettings& generator, int slot, int count) {
    // A full circle would put the last clone on the first, so it takes one more step.
    const int steps = std::abs(generator.angle) < 359.99f ? count - 1 : count;
    // A count of 0 or 1 leaves steps at 0 or below; the divisor of at least 1 keeps the angle
    // finite.
    const float divisor = static_cast<float>(std::max(steps, 1));
    const float a = (generator.angle * static_cast<float>(slot) / divisor + generator.startAngle) * pi / 180.0f;
    return {std::cos(a) * generator.radius, std::sin(a) * generator.radius, 0};
}

Vec3 gridPosition(const GeneratorSettings& generator, int slot) {
    const auto [gx, gy, gz] = gridCells(generator);
    const uint64_t i = static_cast<uint64_t>(std::max(slot, 0));
    // The slot fills x first, then y, then layers. Example: a 5 by 5 grid puts slot 27 at x 2, y
    // 0, z 1.
    const uint64_t cell[3] = {i % gx, (i / gx) % gy, i / saturatingProduct(gx, gy)};
    const uint64_t cells[3] = {gx, gy, gz};
    Vec3 position;
    for (int axis = 0; axis < 3; ++axis) {
        // Example: 5 cells give an offset of 2, so cells run from -2 to 2 times the spacing.
        const double offset = generator.centred ? (static_cast<double>(cells[axis]) - 1) * 0.5 : 0;
        position[axis] = generator.spacing[axis] * static_cast<float>(static_cast<double>(cell[axis]) - offset);
    }
    return position;
}

Vec3 basePosition(const ClonePlacement& clone) {
    if (!clone.chosenSource) return clone.base;
    const SourceAnchor& anchor = *clone.chosenSource;
    // The chosen source's anchor point, taken to world space, less the clone's own anchor point.
    return projectPoint(anchor.sourceToWorld, anchor.sourceAnchor) - anchor.cloneAnchor;
}

}  // namespace

int layoutCount(const GeneratorSettings& generator) {
    const int count = countBeforeGrid(generator);
    if (!isGrid(generator.layout)) return count;
    const auto [gx, gy, gz] = gridCells(generator);
    const uint64_t cells = saturatingProduct(saturatingProduct(gx, gy), gz);
    // The result is at most count, which is an int, so the cast cannot overflow.
    return static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(count), cells));
}

Vec3 layoutPosition(const GeneratorSettings& generator, const ClonePlacement& clone) {
    switch (generator.layout) {
        case CloneLayout::linear:
            // The count is worked out again on each call, from the same settings.
            return linearPosition(generator, clone.slot, layoutCount(generator));
        case CloneLayout::radial:
            return radialPosition(generator, clone.slot, layoutCount(generator));
        case CloneLayout::grid2D:
        case CloneLayout::grid3D:
            return gridPosition(generator, clone.slot);
        case CloneLayout::basePositions:
            return basePosition(clone);
        case CloneLayout::none:
            break;
    }
    return {0, 0, 0};
}

}  // namespace qf
