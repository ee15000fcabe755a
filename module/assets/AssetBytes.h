#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace qf {

// The largest model, material library, image or buffer file the module reads: 256 MiB.
constexpr uint64_t kMaxAssetFileBytes = 268435456;

// The size of the file at `path`, which may be read: throws "Missing asset: " + path when it is
// not a regular file and "An individual model or image exceeds 256 MiB" above the limit.
uint64_t readableAssetSize(const std::filesystem::path& path);

// The whole file, read in one request. Throws "Missing asset: " + path when it is not a
// regular file, "An individual model or image exceeds 256 MiB" above the limit, and
// "Cannot read asset: " + path when the read fails.
std::vector<uint8_t> readAssetBytes(const std::filesystem::path& path);

}  // namespace qf
