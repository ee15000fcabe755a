#include "assets/ObjBudget.h"

#include <bit>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "assets/ParallelWork.h"

namespace qf {

namespace {

bool isBlank(uint8_t c) { return c == ' ' || c == '\t'; }
bool isLineEnd(uint8_t c) { return c == '\n' || c == '\r'; }

struct ObjCounts {
    uint64_t polygonWork = 0;
    uint64_t triangles = 0;
    uint64_t positions = 0;
};

// Eight bytes at a time: a mask with the top bit of each byte that equals `byte`, exact per
// byte (no borrow crosses from one byte into the next).
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

uint64_t bytesEqual(uint64_t word, uint8_t byte) {
    const uint64_t x = word ^ (kOnes * byte);
    return ~(((x & ~kHighBits) + ~kHighBits) | x) & kHighBits;
}

uint64_t load(const uint8_t* at) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);  // little-endian: byte 0 is the lowest
    return word;
}

// The first position at or after `i` that holds a line end or, with `stopAtNul`, a NUL.
size_t findEnd(const uint8_t* text, size_t i, size_t size, bool stopAtNul) {
    for (; i + 8 <= size; i += 8) {
        const uint64_t word = load(text + i);
        uint64_t found = bytesEqual(word, '\n') | bytesEqual(word, '\r');
        if (stopAtNul) found |= bytesEqual(word, 0);
        if (found) return i + std::countr_zero(found) / 8;
    }
    while (i < size && !isLineEnd(text[i]) && !(stopAtNul && text[i] == 0)) ++i;
    return i;
}

// The corners of a face, counted as the parser splits them: runs of characters between
// blanks in [first, last), after a blank.
uint64_t countCorners(const uint8_t* text, size_t first, size_t last) {
    uint64_t corners = 0;
    uint64_t blankBefore = 1;  // the blank after "f"
    size_t i = first;
    for (; i + 8 <= last; i += 8) {
        const uint64_t word = load(text + i);
        const uint64_t blank = (bytesEqual(word, ' ') | bytesEqual(word, '\t')) >> 7;
        const uint64_t starts = ~blank & ((blank << 8) | blankBefore) & kOnes;
        corners += std::popcount(starts);
        blankBefore = blank >> 56;
    }
    for (; i < last; ++i) {
        const bool blank = isBlank(text[i]);
        corners += blankBefore && !blank;
        blankBefore = blank;
    }
    return corners;
}

// The lines that start within [first, last).
ObjCounts countLines(const uint8_t* text, size_t size, size_t first, size_t last) {
    ObjCounts counts;
    size_t i = first;
    if (i > 0 && !isLineEnd(text[i - 1])) i = findEnd(text, i, size, false);  // begun before
    while (i < last) {
        while (i < size && isBlank(text[i])) ++i;
        if (i + 1 < size && isBlank(text[i + 1])) {
            if (text[i] == 'f') {
                const size_t end = findEnd(text, i + 1, size, true);
                const uint64_t corners = countCorners(text, i + 1, end);
                if (corners >= 3) counts.triangles += corners - 2;
                if (corners > 4) counts.polygonWork += corners * corners;
                i = end;
            } else if (text[i] == 'v') {
                ++counts.positions;
            }
        }
        i = findEnd(text, i, size, false);
        while (i < size && isLineEnd(text[i])) ++i;
    }
    return counts;
}

}  // namespace

void checkObjBudget(const std::vector<uint8_t>& objText) {
    ObjCounts total;
    std::mutex totalMutex;
    parallelFor(objText.size(), size_t{1} << 20, [&](size_t first, size_t last) {
        const ObjCounts counts = countLines(objText.data(), objText.size(), first, last);
        std::lock_guard lock(totalMutex);
        total.polygonWork += counts.polygonWork;
        total.triangles += counts.triangles;
        total.positions += counts.positions;
    });
    if (total.polygonWork > kMaxObjPolygonWork) {
        throw std::runtime_error(
            "OBJ polygons are too large to triangulate. Export triangles or quads");
    }
    if (total.triangles > kMaxObjTriangles) {
        throw std::runtime_error("OBJ model exceeds 12 million triangles");
    }
    if (total.positions > kMaxObjPositions) {
        throw std::runtime_error("OBJ exceeds 3 million source vertices");
    }
}

}  // namespace qf
