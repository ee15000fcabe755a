#include "simulator/suites/Utf16.h"

#include <windows.h>

namespace sim {

std::u16string utf16Of(const std::string& utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                           nullptr, 0);
    std::u16string out(length, u'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                        reinterpret_cast<wchar_t*>(out.data()), length);
    return out;
}

}  // namespace sim
