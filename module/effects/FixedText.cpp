#include "effects/FixedText.h"

#include <cstring>

namespace qf {

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void copyFixedText(char* destination, size_t capacity, std::string_view text) {
    if (capacity == 0) return;
    size_t length = text.size();
    if (length > capacity - 1) {
        length = capacity - 1;
        // Step back over the cut character's continuation bytes and its lead byte.
        if (isContinuationByte(text[length])) {
            while (length > 0 && isContinuationByte(text[length])) --length;
        }
    }
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}

}  // namespace qf
