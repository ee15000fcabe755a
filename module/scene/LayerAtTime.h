#pragma once
// What the host says of one layer at one time. A precomposition's layers are visited once
// for every clone that shows it, all at the same time, and the host's answers are the same
// each time: the composition index asks once a frame and keeps them here.
#include <optional>

#include "hostapi/layer_suite.h"
#include "math/Matrix4.h"

namespace qf {

struct LayerAtTime {
    AEGP_ObjectType type = AEGP_ObjectType_AV;
    AEGP_LayerFlags flags = 0;          // not asked of lights and cameras
    std::optional<bool> active;
    std::optional<Matrix4> toWorld;     // the layer's own, without the enclosing clones'
    std::optional<AEGP_ItemH> collapsed;  // the collapsed composition's item it shows, or null
    std::optional<A_Time> innerTime;    // the time inside that composition
};

}  // namespace qf
