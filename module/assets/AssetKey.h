#pragma once
#include <filesystem>
#include <string>

namespace qf {

// A file's identity and version within this process: its weakly canonical path, its size in
// bytes and its last-write time in microseconds since 1970, joined by ":". A file that is
// replaced, grown, shrunk or touched gets a new key. Throws "Missing asset: " followed by the
// path as given when it is not a regular file.
std::string makeAssetKey(const std::filesystem::path& path);

// The message for a file that is absent, a folder or anything else but a regular file.
std::string missingAssetMessage(const std::filesystem::path& path);

}  // namespace qf
