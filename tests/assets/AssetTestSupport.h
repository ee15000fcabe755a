#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/ErrorOf.h"
#include "support/TempFolder.h"

namespace qf::test {

using TempFolder = qftest::TempFolder;

// Writes the file, creating its folder.
void writeFile(const std::filesystem::path& path, const std::string& text);
void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// Moves the file's last-write time by `ticks` of 100 ns.
void shiftWriteTime(const std::filesystem::path& path, int64_t ticks);

enum class ImageFormat { Png, Jpeg };

// Encodes 8-bit straight RGBA rows with the Windows Imaging Component.
std::vector<uint8_t> encodeImage(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba,
                                 ImageFormat format = ImageFormat::Png);

// A width x height image of one colour.
std::vector<uint8_t> solidRgba(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b,
                               uint8_t a = 255);

using qftest::errorOf;

// The text with a few of its digits changed at random, and now and then one made a minus
// sign: lying counts, offsets, sizes and indices. Each seed gives its own change.
std::string withChangedDigits(const std::string& text, uint32_t seed);

std::string base64(const std::vector<uint8_t>& bytes);

}  // namespace qf::test
