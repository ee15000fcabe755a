/*
 * Checks an asset file's size against the 256 MiB limit, then reads the whole file into a vector
 * in one request.
 */
#include "assets/AssetBytes.h"

#include <fstream>
#include <stdexcept>

#include "assets/AssetFileStamp.h"
#include "assets/AssetKey.h"

namespace qf {

uint64_t readableAssetSize(const std::filesystem::path& path) {
    const auto stamp = statAssetFile(path);
    if (!stamp) throw std::runtime_error(missingAssetMessage(path));
    if (stamp->size > kMaxAssetFileBytes) {
        throw std::runtime_error("An individual model or image exceeds 256 MiB");
    }
    return stamp->size;
}

std::vector<uint8_t> readAssetBytes(const std::filesystem::path& path) {
    const uint64_t size = readableAssetSize(path);
    // An empty file gives an empty vector without being opened.
    if (size == 0) return {};

    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read, from a file that shrank after the size check, sets failbit, so this throws.
    if (file.fail() || file.bad()) throw std::runtime_error("Cannot read asset: " + path.string());
    return bytes;
}

}  // namespace qf
