#pragma once
// The companion script's asset list as it writes it, for tests that hand it to the module.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "assets/PathText.h"

namespace qftest {

// A field of the asset list: every byte but letters, digits and "-._" percent-encoded.
inline std::string percentEncoded(const std::string& text) {
    std::string out;
    for (const unsigned char c : text) {
        if ((std::isalnum(c) != 0 && c < 128) || c == '-' || c == '.' || c == '_') {
            out += static_cast<char>(c);
        } else {
            char escape[4];
            std::snprintf(escape, sizeof(escape), "%%%02X", c);
            out += escape;
        }
    }
    return out;
}

// One asset line, "A|key|path".
inline std::string assetLine(const std::string& key, const std::filesystem::path& path) {
    return "A|" + percentEncoded(key) + "|" + percentEncoded(qf::utf8Text(path));
}

}  // namespace qftest
