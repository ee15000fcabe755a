/*
 * Converts between UTF-8 and UTF-16 through the Windows API in two passes. The first call, with no
 * buffer, measures the output length; the second fills a string of exactly that size. Explicit
 * lengths mean no terminator is written and embedded nulls are kept.
 */
#include "simulator/common/TextEncoding.h"

#include <windows.h>

namespace sim {

std::string utf8Of(std::wstring_view text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    // If measuring fails, the API returns 0, so the result is an empty string.
    std::string out(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length,
                        nullptr, nullptr);
    return out;
}

std::wstring wideOf(std::string_view utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                           nullptr, 0);
    std::wstring out(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), length);
    return out;
}

}  // namespace sim
