#pragma once
#include "hostapi/project_handles.h"
#include "hostapi/time.h"

namespace qf {

// One layer visited at one time: a generator found in a composition, or a clone enclosing a
// drawn instance.
struct LayerTimeRecord {
    AEGP_LayerH layer = nullptr;
    A_Time time{0, 1};             // of the composition that holds the layer
    AEGP_LayerH source = nullptr;  // of a clone: the layer of its precomposition it shows
    A_Time sourceTime{0, 1};       // of a clone: the time inside its precomposition
};

}  // namespace qf
