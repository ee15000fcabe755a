#pragma once
// Pictures the simulator makes for a person to look at, written as PNG files through WIC.
#include <windows.h>

#include <filesystem>
#include <vector>

namespace sim {

// Rows of 24-bit pixels in the order blue, green, red, top row first, each row `stride`
// bytes. Throws std::runtime_error naming the step that failed.
void writeBgr24Png(int width, int height, UINT stride, const std::vector<BYTE>& rows,
                   const std::filesystem::path& file);

}  // namespace sim
