#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/Image.h"

namespace qf {

// sRGB-encoded value in 0..1 to linear light, in single precision: v / 12.92 up to and
// including 0.04045, ((v + 0.055) / 1.055) ^ 2.4 above.
float srgbToLinear(float value);

// An image from 8-bit straight RGBA rows, top row first: each byte becomes byte / 255, and
// with `srgb` red, green and blue (never alpha) are converted to linear light.
std::shared_ptr<Image> imageFromRgba8(uint32_t width, uint32_t height,
                                      const std::vector<uint8_t>& rgba8, std::string key,
                                      bool srgb);

}  // namespace qf
