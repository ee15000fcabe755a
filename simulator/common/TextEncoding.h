#pragma once
// The simulator's text is UTF-8; Windows takes and gives UTF-16.
#include <string>
#include <string_view>

namespace sim {

std::string utf8Of(std::wstring_view text);
std::wstring wideOf(std::string_view utf8);

}  // namespace sim
