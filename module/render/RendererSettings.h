#pragma once
// The renderer's settings handle, kept by the host with every composition that uses it: 16
// bytes, "QFR1", version 1, and eleven bytes carried along unread. The same bytes are what
// the host saves in the project.
#include <array>
#include <cstdint>

#include "hostapi/memory_suite.h"

namespace qf {

struct RendererSettings {
    static constexpr uint32_t kMagic = 0x31524651;  // "QFR1" read as a little-endian word
    static constexpr uint8_t kVersion = 1;
    static constexpr AEGP_MemSize kSize = 16;

    uint32_t magic = kMagic;
    uint8_t version = kVersion;
    std::array<uint8_t, 11> payload{};
};

// The settings in a flattened handle; throws std::runtime_error for a handle of another
// size, magic or version, and AEError for a failing host call. The handle is never left
// locked.
RendererSettings readRendererSettings(const AEGP_MemorySuite1& memory, AEGP_MemHandle flat);

// A new handle holding the settings, stored in *handle as soon as it exists (so a failure
// after that leaves it with the caller).
void writeRendererSettings(const AEGP_MemorySuite1& memory, const RendererSettings& settings,
                           AEGP_MemHandle* handle);

}  // namespace qf
