#pragma once
#include "hostapi/world_suite.h"

namespace qf {

// The first pixel of a host buffer's top row, through the call for its type (any type other
// than 8 or 16 bits is float). Throws AEError.
void* worldBaseAddress(const AEGP_WorldSuite3& worlds, AEGP_WorldH world, AEGP_WorldType type);

}  // namespace qf
