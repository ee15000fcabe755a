#pragma once
#include <string>

namespace sim {

// UTF-8 text as the UTF-16 the host hands out in memory handles.
std::u16string utf16Of(const std::string& utf8);

}  // namespace sim
