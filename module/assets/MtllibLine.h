#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace qf {

// The line of `text` that ends at `end` (just past its line break, or at the text's end),
// without the break: the line a line-by-line reader standing at `end` has just taken. A line
// ends at "\n", "\r\n" or a lone "\r".
std::string_view lineEndingAt(std::string_view text, size_t end);

// The whole text after "mtllib" on an OBJ line, without the blanks around it: one library
// whose name holds blanks, as exporters write "mtllib My Model.mtl" for "My Model.obj", where
// the OBJ parser reads names split at the blanks. Empty for a line that is no "mtllib" line.
std::string wholeMtllibName(std::string_view line);

}  // namespace qf
