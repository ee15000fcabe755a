#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

namespace qf {

// What the asset key of a file is made of besides its path.
struct AssetFileStamp {
    uint64_t size = 0;
    int64_t lastWriteMicroseconds = 0;  // since 1970-01-01 00:00 UTC, truncated toward zero
};

// The size and last-write time of the regular file at `path` (following links), at the
// file system's full precision; nothing when the path is absent, a folder or a device.
std::optional<AssetFileStamp> statAssetFile(const std::filesystem::path& path);

}  // namespace qf
