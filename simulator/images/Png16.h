#pragma once
// PNG files of 16 bits per channel, written here rather than by the imaging component: its
// encoder under Wine stores 16-bit samples in the wrong byte order.
#include <cstdint>
#include <vector>

namespace sim {

// Straight RGBA, four channels a pixel, rows from the top; the image data is stored
// uncompressed (a person or a test reads these files, nothing ships them).
std::vector<uint8_t> encodePng16(uint32_t width, uint32_t height, const std::vector<uint16_t>& rgba);

}  // namespace sim
