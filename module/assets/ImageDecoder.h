#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/Image.h"

namespace qf {

// The largest decoded image: 16,777,216 pixels, and at most 16384 pixels on either side (the
// largest texture Direct3D 11 holds).
constexpr uint64_t kMaxImagePixels = 16777216;
constexpr uint32_t kMaxImageSide = 16384;

// The first frame of an image file as 8-bit straight RGBA rows, top row first, through the
// Windows Imaging Component, within the size limits above.
struct Rgba8Pixels {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
};
Rgba8Pixels decodeRgba8(const std::vector<uint8_t>& bytes);

// Decodes PNG or JPEG bytes (anything the Windows Imaging Component reads; only the first
// frame) into a new image keyed `key` + ":srgb" or ":linear". With `srgb` the colour channels
// are converted to linear light. Throws one user-facing sentence per failing step.
std::shared_ptr<const Image> decodeImage(const std::vector<uint8_t>& bytes, const std::string& key,
                                         bool srgb);

}  // namespace qf
