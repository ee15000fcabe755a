#pragma once
#include <cstdint>
#include <memory_resource>
#include <vector>

#include "hostapi/project_handles.h"
#include "math/Matrix4.h"
#include "scene/LayerTimeRecord.h"

namespace qf {

// One instance of a layer in the rendered composition, as the composition index found it.
struct HierarchyCandidate {
    AEGP_LayerH topLayer = nullptr;  // the layer of the rendered composition it lies under
    AEGP_LayerH layer = nullptr;
    Matrix4 world;          // the instance's layer space to the rendered composition's world
    uint8_t drawable = 1;   // 0: a layer of a clone's precomposition that the clone doesn't show
    uint8_t used = 0;       // a layer context has taken it
    // Enclosing clones, outermost first; the index keeps those of a frame in memory of its own.
    std::pmr::vector<LayerTimeRecord> cloneChain;
};

}  // namespace qf
