#include "assets/ModelReference.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "assets/TextEncoding.h"

namespace qf {

std::filesystem::path resolveModelReference(const std::filesystem::path& base,
                                            const std::string& reference) {
    if (reference.find("://") != std::string::npos || reference.rfind("data:", 0) == 0) {
        throw std::runtime_error("Package external model textures as local files");
    }
    const std::filesystem::path joined = base / pathFromModelText(reference);
    std::error_code error;
    auto resolved = std::filesystem::weakly_canonical(joined, error);
    // A name the file system cannot even look at resolves lexically; reading it then fails
    // with the reader's own message.
    if (error) return joined.lexically_normal();
    return resolved;
}

std::filesystem::path pathFromModelText(const std::string& text) {
    if (isValidUtf8(text)) {
        return std::filesystem::path(std::u8string(text.begin(), text.end()));
    }
    return std::filesystem::path(wideFromSystemCodePage(text));
}

bool isWithinFolder(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto folderEnd = folder.end();
    // "C:\models\" ends in an empty element that a file below it does not have.
    if (folderEnd != folder.begin() && std::prev(folderEnd)->empty()) --folderEnd;
    return std::mismatch(folder.begin(), folderEnd, path.begin(), path.end()).first == folderEnd;
}

}  // namespace qf
