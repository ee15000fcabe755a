#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace qf {

// The largest decoded image: 16,777,216 pixels, and at most 16384 pixels on either side (the
// largest texture Direct3D 11 holds).
constexpr uint64_t kMaxImagePixels = 16777216;
constexpr uint32_t kMaxImageSide = 16384;

struct ImageSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// Throws "Texture exceeds 16 megapixels" for an empty picture or one of more pixels than the
// limit, and "Texture is wider or taller than 16384 pixels" past the side limit.
void checkImageSize(ImageSize size);

// Looks at a PNG's chunks or a JPEG's segments before any decoder sees them, so that no
// length in the file makes a decoder allocate more than the file could hold: throws "Texture
// data is damaged or truncated" for a length that runs past the end of the bytes, and the
// size messages when the header declares a picture past the limits. Returns the declared
// size when the header gives one; other containers pass untouched.
std::optional<ImageSize> checkImageContainer(const std::vector<uint8_t>& bytes);

}  // namespace qf
