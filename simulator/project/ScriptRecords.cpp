/*
 * Turns ordered key/value pairs into one record string, keeping the pairs in order with no
 * separator before the first. Each key and value is escaped byte by byte, so the separators stay
 * unambiguous.
 */
#include "simulator/project/ScriptRecords.h"

namespace sim {

namespace {

void appendEscaped(std::string& out, const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Example: the value "a;b" becomes "a%3Bb" and a tab (0x09) becomes "%09". Bytes 0x80 and
        // up pass through unchanged.
        if (c == '%' || c == ';' || c == '=' || byte < 0x20) {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 15];
        } else {
            out += c;
        }
    }
}

}  // namespace

std::string encodeRecord(const RecordFields& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        if (!out.empty()) out += ';';
        appendEscaped(out, key);
        out += '=';
        appendEscaped(out, value);
    }
    return out;
}

}  // namespace sim
