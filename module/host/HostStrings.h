#pragma once
#include <string>

#include "hostapi/memory_suite.h"

namespace qf {

// Both routines consume the handle: it is unlocked and freed before they return. A null
// handle gives the empty string.
std::string memHandleToString(AEGP_MemHandle handle);     // 8-bit text, copied as it is
std::string utf16MemHandleToUtf8(AEGP_MemHandle handle);  // UTF-16 text, as UTF-8

}  // namespace qf
