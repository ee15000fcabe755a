#pragma once
#include "hostapi/stream_suite.h"

namespace qf {

// A layer stream's value at a composition time, expressions applied. Throws AEError.
AEGP_StreamVal2 layerStreamValue(const AEGP_StreamSuite11& streams, AEGP_LayerH layer, AEGP_LayerStream stream,
                                 const A_Time& compTime);

}  // namespace qf
