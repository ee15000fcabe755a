/*
 * Checks whether bytes are well-formed UTF-8 and widens system code-page text to UTF-16. On
 * Windows the widening goes through the ANSI code page; elsewhere each byte is read as Latin-1.
 */
#include "assets/TextEncoding.h"

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#endif

namespace qf {

bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length;
        uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
        // 0xC0 and 0xC1, stray continuation bytes 0x80..0xBF and anything from 0xF5 up all reach
        // the failure below.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // overlong
            if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;   // overlong
            if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is rejected; i < size here, so the subtraction
        // cannot wrap.
        if (text.size() - i < static_cast<size_t>(length)) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            // Only the second byte gets the narrowed range: E0 9F 80 fails because 0x9F is below
            // 0xA0, and ED A0 80 fails because 0xA0 is above 0x9F.
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

#ifdef _WIN32

std::wstring wideFromSystemCodePage(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // The first call passes no buffer and returns the UTF-16 length; a result of 0 leaves the
    // string empty.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
    return wide;
}

#else

// Without a code page, each byte stands for the Latin-1 character of its value.
std::wstring wideFromSystemCodePage(std::string_view text) {
    std::wstring wide;
    for (char c : text) wide += static_cast<wchar_t>(static_cast<uint8_t>(c));
    return wide;
}

#endif

}  // namespace qf
