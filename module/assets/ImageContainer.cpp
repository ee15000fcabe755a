#include "assets/ImageContainer.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace qf {

namespace {

[[noreturn]] void damaged() { throw std::runtime_error("Texture data is damaged or truncated"); }

uint32_t bigEndian32(const uint8_t* at) {
    return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

uint32_t bigEndian16(const uint8_t* at) { return uint32_t{at[0]} << 8 | at[1]; }

bool startsWith(const std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Chunks: a 4-byte length of at most 2^31 - 1, a 4-byte type, the data and a 4-byte CRC; the
// first is the header, "IEND" ends the file.
std::optional<ImageSize> walkPng(const std::vector<uint8_t>& bytes) {
    std::optional<ImageSize> size;
    size_t at = 8;
    for (bool first = true; at < bytes.size(); first = false) {
        const size_t left = bytes.size() - at;
        if (left < 12) damaged();
        const uint32_t length = bigEndian32(&bytes[at]);
        if (length > 0x7FFFFFFF || length > left - 12) damaged();
        const uint8_t* type = &bytes[at + 4];
        if (first && std::equal(type, type + 4, "IHDR") && length >= 8) {
            size = ImageSize{bigEndian32(type + 4), bigEndian32(type + 8)};
        }
        if (std::equal(type, type + 4, "IEND")) break;
        at += 12 + size_t{length};
    }
    return size;
}

bool isStartOfFrame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// After the start of scan the entropy-coded data runs to the next marker: a 0xFF followed by
// neither 0 (a stuffed byte) nor a restart marker.
size_t skipEntropyData(const std::vector<uint8_t>& bytes, size_t at) {
    for (; at + 1 < bytes.size(); ++at) {
        if (bytes[at] != 0xFF) continue;
        const uint8_t next = bytes[at + 1];
        if (next != 0 && !(next >= 0xD0 && next <= 0xD7) && next != 0xFF) return at;
    }
    return bytes.size();
}

// Segments: a marker (0xFF, then its code) and, except for the markers that stand alone, a
// 2-byte length that counts itself.
std::optional<ImageSize> walkJpeg(const std::vector<uint8_t>& bytes) {
    std::optional<ImageSize> size;
    size_t at = 2;
    while (at < bytes.size()) {
        if (bytes[at] != 0xFF) {  // stray bytes between segments: decoders look for the next
            ++at;
            continue;
        }
        while (at < bytes.size() && bytes[at] == 0xFF) ++at;
        if (at == bytes.size()) break;
        const uint8_t marker = bytes[at++];
        if (marker == 0xD9) break;  // end of image
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
        if (bytes.size() - at < 2) damaged();
        const uint32_t length = bigEndian16(&bytes[at]);
        if (length < 2 || length > bytes.size() - at) damaged();
        if (isStartOfFrame(marker) && !size) {
            if (length < 7) damaged();
            const uint32_t height = bigEndian16(&bytes[at + 3]);
            const uint32_t width = bigEndian16(&bytes[at + 5]);
            if (height != 0) size = ImageSize{width, height};  // 0: given later in the scan
        }
        at += length;
        if (marker == 0xDA) at = skipEntropyData(bytes, at);
    }
    return size;
}

}  // namespace

void checkImageSize(ImageSize size) {
    if (size.width == 0 || size.height == 0 || uint64_t{size.width} * size.height > kMaxImagePixels) {
        throw std::runtime_error("Texture exceeds 16 megapixels");
    }
    if (size.width > kMaxImageSide || size.height > kMaxImageSide) {
        throw std::runtime_error("Texture is wider or taller than 16384 pixels");
    }
}

std::optional<ImageSize> checkImageContainer(const std::vector<uint8_t>& bytes) {
    std::optional<ImageSize> size;
    if (startsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) size = walkPng(bytes);
    else if (startsWith(bytes, {0xFF, 0xD8})) size = walkJpeg(bytes);
    if (size) checkImageSize(*size);
    return size;
}

}  // namespace qf
