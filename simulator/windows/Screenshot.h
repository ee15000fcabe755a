#pragma once
// A screenshot of a real window: the pixels the display shows where the window lies, saved
// as a PNG file.
#include <windows.h>

#include <filesystem>

namespace sim {

// Copies the screen area under `window` (the part of it on the screen) into `file` (24-bit
// PNG). Throws std::runtime_error when the window is off the screen, the screen cannot be
// read or the file cannot be written.
void saveScreenshot(HWND window, const std::filesystem::path& file);

}  // namespace sim
