/*
 * Builds a file's version key from its stat stamp and weakly canonical path, and the message
 * shared by every missing-file failure.
 */
#include "assets/AssetKey.h"

#include <stdexcept>

#include "assets/AssetFileStamp.h"

namespace qf {

std::string missingAssetMessage(const std::filesystem::path& path) {
    return "Missing asset: " + path.string();
}

std::string makeAssetKey(const std::filesystem::path& path) {
    const auto stamp = statAssetFile(path);
    // No stamp means no regular file there, so no key is made.
    if (!stamp) throw std::runtime_error(missingAssetMessage(path));
    return std::filesystem::weakly_canonical(path).string() + ":" + std::to_string(stamp->size) +
           ":" + std::to_string(stamp->lastWriteMicroseconds);
}

}  // namespace qf
