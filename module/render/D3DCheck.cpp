/*
 * Turns failed HRESULTs into exceptions whose " HRESULT=" text renderScene searches for, and picks
 * out device-loss codes.
 */
#include "render/D3DCheck.h"

#include <dxgi.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qf {

void checkHResult(HRESULT hr, const char* label) {
    // Non-negative HRESULTs, S_FALSE included, count as success. E_FAIL would read as
    // HRESULT=2147500037.
    if (hr >= 0) return;
    throw std::runtime_error(std::string(label) + " HRESULT=" + std::to_string(static_cast<uint32_t>(hr)));
}

bool isDeviceLost(HRESULT hr) {
    return hr == DXGI_ERROR_DEVICE_REMOVED || hr == DXGI_ERROR_DEVICE_RESET || hr == DXGI_ERROR_DEVICE_HUNG;
}

}  // namespace qf
