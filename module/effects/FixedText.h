#pragma once
#include <cstddef>
#include <string_view>

namespace qf {

// Copies `text` into a fixed buffer of `capacity` bytes with its terminating NUL, cut to the
// longest prefix that fits and ends on a whole UTF-8 character.
void copyFixedText(char* destination, size_t capacity, std::string_view text);

}  // namespace qf
