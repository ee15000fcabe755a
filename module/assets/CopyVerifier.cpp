/*
 * Compares a copy with its original: sizes first, then both files block by block through the two
 * reused buffers. It reports the first differing offset, or an open or read failure, as text.
 */
#include "assets/CopyVerifier.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace qf {

namespace {

constexpr size_t kBlockSize = 65536;

std::string byteCount(uint64_t count) {
    // Only the copy's size gets a unit: sizes 10 and 20 read as "the copy holds 10 bytes, the
    // original 20".
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

std::string firstDifferenceAt(uint64_t offset) {
    return "the copy and the original first differ at offset " + std::to_string(offset);
}

}  // namespace

CopyVerifier::CopyVerifier() : sourceBlock_(kBlockSize), copyBlock_(kBlockSize) {}

std::optional<std::string> CopyVerifier::difference(const std::filesystem::path& source,
                                                    const std::filesystem::path& copy) {
    std::error_code error;
    const auto sourceSize = std::filesystem::file_size(source, error);
    if (error) return "the original's size cannot be read: " + error.message();
    const auto copySize = std::filesystem::file_size(copy, error);
    if (error) return "the copy's size cannot be read: " + error.message();
    // Unequal sizes are reported without reading any bytes.
    if (sourceSize != copySize) {
        return "the copy holds " + byteCount(copySize) + ", the original " +
               std::to_string(sourceSize);
    }

    std::ifstream sourceStream(source, std::ios::binary);
    if (!sourceStream.is_open()) return "the original cannot be opened";
    std::ifstream copyStream(copy, std::ios::binary);
    if (!copyStream.is_open()) return "the copy cannot be opened";

    uint64_t offset = 0;
    // The loop ends after the first short read of the original; after that, eof tells reaching the
    // end apart from a read that failed.
    while (sourceStream.good()) {
        sourceStream.read(sourceBlock_.data(), kBlockSize);
        copyStream.read(copyBlock_.data(), kBlockSize);
        const auto count = static_cast<size_t>(sourceStream.gcount());
        const auto copyCount = static_cast<size_t>(copyStream.gcount());
        if (count != copyCount ||
            std::memcmp(sourceBlock_.data(), copyBlock_.data(), count) != 0) {
            // Either file changed since its size was read, or its bytes differ.
            const size_t common = std::min(count, copyCount);
            const char* block = sourceBlock_.data();
            // mismatch scans the bytes both blocks hold; if they all match, the offset is where
            // the shorter block ended. Blocks that agree for 4,464 bytes into the second block
            // give 65,536 + 4,464 = 70,000.
            return firstDifferenceAt(
                offset + (std::mismatch(block, block + common, copyBlock_.data()).first - block));
        }
        offset += count;
    }
    // Reached when a read stopped before the end of the file rather than at it.
    if (!sourceStream.eof()) return "the original cannot be read past offset " + std::to_string(offset);
    if (!copyStream.eof()) return "the copy cannot be read past offset " + std::to_string(offset);
    return std::nullopt;
}

}  // namespace qf
