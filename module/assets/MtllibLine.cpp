/*
 * Recovers an OBJ line's raw text from a reader's position in the text, and the blank-containing
 * library name after its "mtllib" keyword, as slices of the caller's text.
 */
#include "assets/MtllibLine.h"

namespace qf {

namespace {

constexpr std::string_view kBlanks = " \t";

}  // namespace

std::string_view lineEndingAt(std::string_view text, size_t end) {
    std::string_view line = text.substr(0, end);
    // Drops the line's own break; a "\r\n" break loses both bytes.
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Text "a\nmtllib x\n" with end 11 gives "mtllib x".
    const size_t lastBreak = line.find_last_of("\r\n");
    return lastBreak == std::string_view::npos ? line : line.substr(lastBreak + 1);
}

std::string wholeMtllibName(std::string_view line) {
    line = line.substr(0, line.find('\0'));  // the parser reads a line up to a NUL
    const size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    line.remove_prefix(first);
    constexpr std::string_view kKeyword = "mtllib";
    // The keyword must be followed by a blank, so "mtllibx" or a bare "mtllib" gives empty.
    if (!line.starts_with(kKeyword) || line.size() == kKeyword.size() ||
        kBlanks.find(line[kKeyword.size()]) == std::string_view::npos) {
        return {};
    }
    line.remove_prefix(kKeyword.size());
    const size_t nameStart = line.find_first_not_of(kBlanks);
    if (nameStart == std::string_view::npos) return {};
    const size_t nameEnd = line.find_last_not_of(kBlanks);
    // "  mtllib  My Model.mtl \t" gives "My Model.mtl".
    return std::string(line.substr(nameStart, nameEnd - nameStart + 1));
}

}  // namespace qf
