#pragma once
#include <windows.h>

#include <string>

namespace qf {

// The failure injected for the labelled Direct3D call on a driver, or S_OK when none is.
HRESULT injectedD3DFailure(const char* label, bool warp);

// Test hook: while it lives, the Direct3D call with this label on this driver (hardware or
// WARP) fails with `failure` without reaching Direct3D.
class ScopedD3DFailure {
public:
    ScopedD3DFailure(std::string label, bool warp, HRESULT failure = E_FAIL);
    ~ScopedD3DFailure();
    ScopedD3DFailure(const ScopedD3DFailure&) = delete;
    ScopedD3DFailure& operator=(const ScopedD3DFailure&) = delete;

private:
    unsigned id_;
};

}  // namespace qf
