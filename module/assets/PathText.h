#pragma once
#include <filesystem>
#include <string>

namespace qf {

// The path as UTF-8 text, as messages and the companion script take it.
inline std::string utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace qf
