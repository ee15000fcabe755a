#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "render/DrawItem.h"

namespace qf {

// Neighbouring draw items that one instanced call draws: the same mesh, texture, sampler and
// depth state. Their records lie together in the frame's instance buffer, in list order, and
// Direct3D draws instances in order, so translucent parts still blend farthest first.
struct DrawRun {
    size_t firstItem = 0;
    size_t itemCount = 0;
    uint32_t firstInstance = 0;  // in the frame's instance buffer
    uint32_t instanceCount = 0;

    bool operator==(const DrawRun&) const = default;
};

// The runs of a draw list, in order; each item lies in exactly one. The items' records must
// follow one another in the list's order, as buildDrawList lays them out.
std::vector<DrawRun> drawRuns(std::span<const DrawItem> items);

}  // namespace qf
