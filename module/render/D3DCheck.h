#pragma once
#include <windows.h>

namespace qf {

// Throws std::runtime_error "<label> HRESULT=<code>" for a failed HRESULT, the code as an
// unsigned decimal number. Only such messages mark a failure worth a retry on WARP.
void checkHResult(HRESULT hr, const char* label);

// Whether a failure means the device itself is gone (removed, reset or hung).
bool isDeviceLost(HRESULT hr);

}  // namespace qf
