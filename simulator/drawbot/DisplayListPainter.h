#pragma once
// A display list painted for a person to look at: GDI draws it over the effect panel's
// background, WIC writes the picture as a PNG.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "simulator/drawbot/DisplayList.h"

namespace sim {

struct PaintedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // top row first, 0x00RRGGBB
};

// The panel colour the host draws behind an effect's controls.
constexpr uint32_t kPanelBackground = 0x00232323;

PaintedImage paintDisplayList(const DisplayList& list, int width, int height);
// Throws std::runtime_error when the file can't be written.
void writePng(const PaintedImage& image, const std::filesystem::path& file);

}  // namespace sim
