#pragma once
#include <string_view>

namespace qf {

// Whether the text names a drive-absolute path such as "C:\" or "d:/" at its very start or
// right after a blank, tab, line break, vertical tab or form feed. Gives exactly what a
// search for "(^|\s)[A-Za-z]:[\\/]" finds, in one pass over the text, so a model of any size
// is scanned in linear time.
bool holdsDrivePath(std::string_view text);

}  // namespace qf
