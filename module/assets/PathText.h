#pragma once
#include <filesystem>
#include <string>

namespace qf {

// The path as UTF-8 text, as messages and the companion script take it.
inline std::string utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The path's extension as UTF-8 with its ASCII letters lower-cased, as kinds of file are told
// apart (".OBJ" is ".obj").
inline std::string lowerCaseExtension(const std::filesystem::path& path) {
    std::string extension = utf8Text(path.extension());
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

}  // namespace qf
