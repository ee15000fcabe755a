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

// A cube of 8 positions, 6 normals and quad faces, without materials.
inline constexpr char kQuadCube[] = R"(v -1 -1 -1
v 1 -1 -1
v 1 1 -1
v -1 1 -1
v -1 -1 1
v 1 -1 1
v 1 1 1
v -1 1 1
vn 0 0 -1
vn 0 0 1
vn 0 -1 0
vn 0 1 0
vn -1 0 0
vn 1 0 0
f 1//1 4//1 3//1 2//1
f 5//2 6//2 7//2 8//2
f 1//3 2//3 6//3 5//3
f 4//4 8//4 7//4 3//4
f 1//5 5//5 8//5 4//5
f 2//6 3//6 7//6 6//6
)";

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

// PNG files written byte by byte, for pixel formats and chunks the WIC encoder does not
// write: the signature, then each chunk with its length and CRC.
struct PngChunk {
    std::string type;
    std::vector<uint8_t> data;
};
std::vector<uint8_t> pngFile(const std::vector<PngChunk>& chunks);
// The header chunk: size, bits per sample and colour type (0 gray, 2 RGB, 3 palette,
// 4 gray and alpha, 6 RGBA).
PngChunk pngHeader(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType);
// The image data chunk: each row's bytes, unfiltered, in an uncompressed zlib stream.
PngChunk pngRows(const std::vector<std::vector<uint8_t>>& rows);

using qftest::errorOf;

// The text with a few of its digits changed at random, and now and then one made a minus
// sign: lying counts, offsets, sizes and indices. Each seed gives its own change.
std::string withChangedDigits(const std::string& text, uint32_t seed);

std::string base64(const std::vector<uint8_t>& bytes);

// The bytes with a few of them changed at random, and now and then the end cut off. Each
// seed gives its own change.
std::vector<uint8_t> withChangedBytes(const std::vector<uint8_t>& bytes, uint32_t seed);

}  // namespace qf::test
