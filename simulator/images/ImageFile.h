#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "simulator/images/Pixels.h"

namespace sim {

// Decodes a PNG or JPEG file with the Windows Imaging Component, as the host reads footage.
// Throws std::runtime_error naming the file when it can't.
Image decodeImageFile(const std::filesystem::path& file);

enum class ImageFormat { Png, Jpeg };

// Encodes 8-bit straight RGBA rows (JPEG drops the alpha) with the Windows Imaging
// Component. Throws std::runtime_error naming the step that failed.
std::vector<uint8_t> encodeImage(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba,
                                 ImageFormat format = ImageFormat::Png);

// A world's pixels as a PNG file of straight RGBA: 8 bits per channel from an 8-bit world;
// 16 bits from a 16-bit world (the host's 0..32768 scaled to 0..65535) and from a 32-bit one
// (clamped to 0..1).
void writePngFile(const std::filesystem::path& file, const WorldPixels& pixels);

}  // namespace sim
