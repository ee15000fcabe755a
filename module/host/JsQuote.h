#pragma once
#include <string>
#include <string_view>

namespace qf {

// UTF-8 text as a double-quoted script string literal that evaluates to the same text.
std::string jsQuote(std::string_view text);

}  // namespace qf
