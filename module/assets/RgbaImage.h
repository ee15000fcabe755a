#pragma once
#include <cstddef>
#include <cstdint>

namespace qf {

// sRGB-encoded value in 0..1 to linear light, in single precision: v / 12.92 up to and
// including 0.04045, ((v + 0.055) / 1.055) ^ 2.4 above.
float srgbToLinear(float value);

// 8-bit straight RGBA values to floats, over the available processors: each byte becomes
// byte / 255, and with `srgb` red, green and blue (never alpha) are converted to linear light.
// `count` is a multiple of 4.
void convertRgba8(const uint8_t* rgba8, size_t count, float* out, bool srgb);

}  // namespace qf
