#pragma once
#include <filesystem>

#include "simulator/render/Pixels.h"

namespace sim {

// Decodes a PNG or JPEG file with the Windows Imaging Component, as the host reads footage.
// Throws std::runtime_error naming the file when it can't.
Image decodeImageFile(const std::filesystem::path& file);

}  // namespace sim
