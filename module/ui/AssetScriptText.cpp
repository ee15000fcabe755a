/*
 * Writes the script texts the asset actions send: quoted literals, arrays of paths, and the
 * collectApply and effectAsset calls. It also parses the percent-encoded asset list that the
 * script answers. Every key and path passes through jsStringLiteral, so each is quoted the same
 * way. readAssetList decodes both fields of each line and then turns the path's UTF-8 bytes into a
 * filesystem path.
 */
#include "ui/AssetScriptText.h"

#include <cstdlib>
#include <stdexcept>

#include "assets/PathText.h"
#include "host/JsQuote.h"

namespace qf {

std::string jsStringLiteral(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (static_cast<unsigned char>(c) < 32) {
            out += ' ';
        } else if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (!appendLineSeparatorEscape(out, text, i)) {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string jsPathList(const std::vector<std::filesystem::path>& paths) {
    std::string list = "[";
    for (const std::filesystem::path& path : paths) {
        // A list longer than the opening bracket already holds a path, so the comma goes before
        // every path but the first.
        if (list.size() > 1) list += ",";
        list += jsStringLiteral(utf8Text(path));
    }
    return list + "]";
}

std::string decodeAssetField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // Two characters must follow the "%". In "a%2" (size 3, i 1), 3 < 3 fails, so the text
        // stays as it is. Both characters are consumed whatever strtol makes of them: "%4z" gives
        // the byte 4, and "%zz" gives a zero byte.
        if (field[i] == '%' && i + 2 < field.size()) {
            const char digits[3] = {field[i + 1], field[i + 2], '\0'};
            out += static_cast<char>(std::strtol(digits, nullptr, 16) & 0xFF);
            i += 2;
        } else {
            out += field[i];
        }
    }
    return out;
}

namespace {

std::filesystem::path utf8Path(const std::string& key, const std::string& text) {
    try {
        // Built from a u8string, the bytes are read as UTF-8; a filesystem_error from that
        // conversion becomes a runtime_error that names the key.
        return std::filesystem::path(std::u8string(text.begin(), text.end()));
    } catch (const std::filesystem::filesystem_error&) {
        throw std::runtime_error("The path of asset " + key + " is not valid UTF-8");
    }
}

}  // namespace

std::vector<ProjectAsset> readAssetList(std::string_view reply) {
    std::vector<ProjectAsset> assets;
    size_t start = 0;
    // The test is "<=", so text after the last LF is read as a line; an empty reply makes one
    // empty pass, and start then exceeds size.
    while (start <= reply.size()) {
        size_t end = reply.find('\n', start);
        if (end == std::string_view::npos) end = reply.size();
        const std::string_view line = reply.substr(start, end - start);
        // The search starts after "A|", so the first bar found ends the key, and the path takes
        // everything after it, bars included; "A|k" with no second bar is skipped.
        const size_t separator = line.find('|', 2);
        if (line.starts_with("A|") && separator != std::string_view::npos) {
            std::string key = decodeAssetField(line.substr(2, separator - 2));
            std::filesystem::path path =
                utf8Path(key, decodeAssetField(line.substr(separator + 1)));
            assets.push_back({std::move(key), std::move(path)});
        }
        start = end + 1;
    }
    return assets;
}

std::string collectApplyCall(const std::filesystem::path& destination,
                             const std::vector<CollectedAsset>& collected) {
    std::string pairs = "[";
    for (const CollectedAsset& asset : collected) {
        std::string path = utf8Text(asset.path);
        // Only the collected paths get forward slashes; the destination keeps its native
        // separators.
        for (char& c : path) {
            if (c == '\\') c = '/';
        }
        if (pairs.size() > 1) pairs += ",";
        pairs += "[" + jsStringLiteral(asset.key) + "," + jsStringLiteral(path) + "]";
    }
    pairs += "]";
    return "Quillform.collectApply(" + jsStringLiteral(utf8Text(destination)) + "," + pairs + ");";
}

std::string effectAssetCall(uint32_t layerId, uint32_t action, const std::string& fileUtf8,
                            const std::vector<std::filesystem::path>& dependencies) {
    // The ids are printed as int32_t, so a value above INT32_MAX comes out negative: 4294967295
    // gives -1.
    return "Quillform.effectAsset(" + std::to_string(static_cast<int32_t>(layerId)) + "," +
           std::to_string(static_cast<int32_t>(action)) + "," + jsStringLiteral(fileUtf8) + "," +
           jsPathList(dependencies) + ");";
}

}  // namespace qf
