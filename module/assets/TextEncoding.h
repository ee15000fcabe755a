#pragma once
#include <string>
#include <string_view>

namespace qf {

// Whether the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing past
// U+10FFFF.
bool isValidUtf8(std::string_view text);

// Text in the system's code page (the ANSI code page on Windows) as UTF-16.
std::wstring wideFromSystemCodePage(std::string_view text);

}  // namespace qf
