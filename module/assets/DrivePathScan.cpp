/*
 * Scans text once for a drive letter, a colon and a slash or backslash that begins the text or
 * follows a whitespace byte.
 */
#include "assets/DrivePathScan.h"

namespace qf {

namespace {

// The bytes that "\s" matches in the classic locale.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool holdsDrivePath(std::string_view text) {
    // i + 2 < size keeps all three bytes in range, so a three-byte text such as C:/ is checked at
    // i = 0 only.
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        if (i > 0 && !isBlank(text[i - 1])) continue;
        if (isAsciiLetter(text[i]) && text[i + 1] == ':' &&
            (text[i + 2] == '\\' || text[i + 2] == '/')) {
            return true;
        }
    }
    return false;
}

}  // namespace qf
