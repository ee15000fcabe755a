#pragma once
// Error codes the simulated host answers with. The module treats any nonzero code the same.
#include "hostapi/types.h"

namespace sim {

constexpr A_Err kHostErrorGeneric = 1;
constexpr A_Err kHostErrorBadHandle = 2;
constexpr A_Err kHostErrorScriptingUnavailable = 3;
constexpr A_Err kHostErrorBadArgument = 4;   // a null pointer, an index out of range
constexpr A_Err kHostErrorCancelled = 5;     // the user cancelled the render
constexpr A_Err kHostErrorOutOfMemory = 6;

}  // namespace sim
