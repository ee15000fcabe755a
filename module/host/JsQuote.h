#pragma once
#include <string>
#include <string_view>

namespace qf {

// UTF-8 text as a double-quoted script string literal that evaluates to the same text.
std::string jsQuote(std::string_view text);

// U+2028 and U+2029 end a line inside a script literal. When one begins at text[i], appends
// its escape, moves i to its last byte and returns true.
bool appendLineSeparatorEscape(std::string& out, std::string_view text, size_t& i);

}  // namespace qf
