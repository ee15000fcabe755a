/*
 * Turns UTF-8 text into a double-quoted JavaScript string literal, escaping quotes, backslashes,
 * tab, CR, LF, NUL and the two Unicode line separators.
 */
#include "host/JsQuote.h"

namespace qf {

// Matches the UTF-8 bytes of U+2028 and U+2029, which would end a line inside a script string; i
// is left on the last byte so the caller's ++i moves past it.
bool appendLineSeparatorEscape(std::string& out, std::string_view text, size_t& i) {
    if (text[i] != '\xE2' || i + 2 >= text.size() || text[i + 1] != '\x80' ||
        (text[i + 2] != '\xA8' && text[i + 2] != '\xA9')) {
        return false;
    }
    out += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
    i += 2;
    return true;
}

std::string jsQuote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            // The host takes script text as a C string: a raw NUL would cut it short.
            case '\0': out += "\\u0000"; break;
            default:
                if (!appendLineSeparatorEscape(out, text, i)) out += c;
        }
    }
    out += '"';
    return out;
}

}  // namespace qf
