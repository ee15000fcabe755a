#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "hostapi/memory_suite.h"

namespace qf {

// Both routines consume the handle: it is unlocked and freed before they return. A null
// handle gives the empty string.
std::string memHandleToString(AEGP_MemHandle handle);     // 8-bit text, copied as it is
std::string utf16MemHandleToUtf8(AEGP_MemHandle handle);  // UTF-16 text, as UTF-8
// Two texts the host hands out together; both handles are consumed even when the first
// conversion throws.
std::pair<std::string, std::string> memHandlesToStrings(AEGP_MemHandle first, AEGP_MemHandle second);
std::pair<std::string, std::string> utf16MemHandlesToUtf8(AEGP_MemHandle first, AEGP_MemHandle second);

// Text between the host's and Win32's UTF-16 and the module's UTF-8. A NUL-terminated
// UTF-16 text; unpaired surrogates and invalid UTF-8 become U+FFFD.
std::string utf16ToUtf8(const wchar_t* text);
std::wstring utf8ToUtf16(std::string_view text);

}  // namespace qf
