#pragma once
#include <string>
#include <vector>

#include "host/LayerControls.h"

namespace qf {

// The layer ids of the controls named `prefix` followed by 1 to `count` (decimal, without
// leading zeros), in the order of their numbers, for those the layer has. Walks the layer's
// references rather than the numbers, so a count of millions costs nothing.
std::vector<AEGP_LayerIDVal> numberedLayerRefs(const LayerRefMap& refs, const std::string& prefix, int count);

}  // namespace qf
