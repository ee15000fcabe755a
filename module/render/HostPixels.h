#pragma once
// Pixels between the host's image buffers (alpha, red, green, blue; 8-bit, 16-bit with full
// scale 32768, or float; rows `rowBytes` apart) and the module's float red, green, blue,
// alpha rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hostapi/world.h"

namespace qf {

// Appends the buffer's pixels byte for byte as the host laid them out, rows packed without
// padding, to `out`.
void appendPackedHostBytes(std::string& out, const void* base, size_t rowBytes, AEGP_WorldType type, uint32_t width,
                           uint32_t height);

// The buffer's pixels as they are, each channel scaled to 1.0 at full scale.
std::vector<float> rgbaFromHost(const void* base, size_t rowBytes, AEGP_WorldType type, uint32_t width,
                                uint32_t height);

// Writes premultiplied red, green, blue, alpha as straight colour: divided by alpha, black
// where alpha is 0. 8- and 16-bit channels are clamped to 0..1 and rounded; float ones are
// written as they are.
void writeStraightToHost(const std::vector<float>& premultiplied, uint32_t width, uint32_t height,
                         AEGP_WorldType type, void* base, size_t rowBytes);

}  // namespace qf
