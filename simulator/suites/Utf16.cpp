/*
 * Turns UTF-8 into UTF-16 by copying each wide unit wideOf returns.
 */
#include "simulator/suites/Utf16.h"

#include "simulator/common/TextEncoding.h"

namespace sim {

std::u16string utf16Of(const std::string& utf8) {
    const std::wstring wide = wideOf(utf8);
    return std::u16string(wide.begin(), wide.end());
}

}  // namespace sim
