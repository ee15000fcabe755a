#include "assets/ObjBudget.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "assets/ObjByteMasks.h"
#include "assets/ParallelWork.h"

namespace qf {

namespace {

constexpr size_t kBlock = 64;

bool isLineEnd(uint8_t c) { return c == '\n' || c == '\r'; }

uint64_t lowBits(size_t count) { return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1; }

// Inline: without a population-count instruction in the baseline the library's is a call.
uint64_t bitsSet(uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555ull;
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return (x * 0x0101010101010101ull) >> 56;
}

// a + b + carry, and the carry out.
uint64_t addWithCarry(uint64_t a, uint64_t b, uint64_t& carry) {
    const uint64_t partial = a + b;
    const uint64_t sum = partial + carry;
    carry = (partial < a) | (sum < partial);
    return sum;
}

// a - b - borrow, and the borrow out.
uint64_t subtractWithBorrow(uint64_t a, uint64_t b, uint64_t& borrow) {
    const uint64_t partial = a - b;
    const uint64_t difference = partial - borrow;
    borrow = (a < b) | (partial < borrow);
    return difference;
}

// Counts the lines that start within [first, last) of the text, 64 bytes at a time: each
// byte is a bit of the block's masks, and what runs on from one block into the next (a line
// end, leading blanks, a "v" or "f" in the last byte, a face line) is carried as a bit.
class LineCounter {
public:
    LineCounter(std::span<const uint8_t> text, size_t first, size_t last)
        : text_(text), first_(first), last_(last) {}

    ObjWorkload count() {
        // A line begun before the range is the previous range's.
        uint64_t lineEndBefore = first_ == 0 || isLineEnd(text_[first_ - 1]);
        for (size_t at = first_; at < text_.size(); at += kBlock) {
            if (at >= last_ && !(leadingBlanks_ | vBefore_ | fBefore_ | faceRunsOn_)) break;
            const ObjByteMasks bytes = classifyObjBytes(blockAt(at));
            uint64_t lineStarts = (bytes.lineEnd << 1) | lineEndBefore;
            lineEndBefore = bytes.lineEnd >> 63;
            lineStarts &= at >= last_ ? 0 : lowBits(last_ - at);
            countBlock(bytes, lineStarts);
        }
        if (faceRunsOn_) finishFace(openCorners_);
        return counts_;
    }

private:
    // The block at `at`; the last one is padded with line ends.
    const uint8_t* blockAt(size_t at) {
        if (text_.size() - at >= kBlock) return text_.data() + at;
        std::memset(padded_, '\n', kBlock);
        std::memcpy(padded_, text_.data() + at, text_.size() - at);
        return padded_;
    }

    void countBlock(const ObjByteMasks& bytes, uint64_t lineStarts) {
        // A line's first byte that is not blank: adding a line start to the run of blanks it
        // begins carries to the end of the run.
        const uint64_t pastBlanks =
            addWithCarry(bytes.blank, lineStarts & bytes.blank, leadingBlanks_);
        const uint64_t heads = (lineStarts | pastBlanks) & ~bytes.blank & ~bytes.lineEnd;

        const uint64_t vHeads = heads & bytes.v;
        const uint64_t fHeads = heads & bytes.f;
        const uint64_t afterV = (vHeads << 1) | vBefore_;
        const uint64_t afterF = (fHeads << 1) | fBefore_;
        vBefore_ = vHeads >> 63;
        fBefore_ = fHeads >> 63;
        counts_.positions += bitsSet(afterV & bytes.blank);

        // A face's words lie between the blank after its "f" and the next line end or NUL:
        // subtracting the blank's bit from the stops borrows through exactly those bytes.
        const uint64_t faceStarts = afterF & bytes.blank;
        const uint64_t stops = bytes.lineEnd | bytes.nul;
        const bool ranOn = faceRunsOn_;
        const uint64_t faceText = (subtractWithBorrow(stops, faceStarts, faceRunsOn_) ^ stops) & ~stops;
        const uint64_t wordStarts = faceText & ~bytes.blank & ((bytes.blank << 1) | blankBefore_);
        blankBefore_ = bytes.blank >> 63;

        if (ranOn) {
            const int length = std::countr_one(faceText);
            openCorners_ += bitsSet(wordStarts & lowBits(length));
            if (length < 64) finishFace(openCorners_);
        }
        for (uint64_t starts = faceStarts; starts; starts &= starts - 1) {
            const int start = std::countr_zero(starts);
            const int length = std::countr_one(faceText >> start);
            const uint64_t corners = bitsSet((wordStarts >> start) & lowBits(length));
            if (start + length < 64) finishFace(corners);
            else openCorners_ = corners;
        }
    }

    void finishFace(uint64_t corners) {
        if (corners >= 3) counts_.triangles += corners - 2;
        if (corners > 4) counts_.polygonWork += corners * corners;
    }

    std::span<const uint8_t> text_;
    size_t first_;
    size_t last_;
    ObjWorkload counts_;
    uint64_t leadingBlanks_ = 0;  // a line's leading blanks run on into the next block
    uint64_t vBefore_ = 0;        // the last byte was a line's "v"
    uint64_t fBefore_ = 0;        // the last byte was a line's "f"
    uint64_t faceRunsOn_ = 0;     // a face's words run on into the next block
    uint64_t blankBefore_ = 0;    // the last byte was blank
    uint64_t openCorners_ = 0;    // the words so far of the face that runs on
    uint8_t padded_[kBlock];
};

}  // namespace

void measureObjChunks(std::span<const uint8_t> objText, size_t chunkBytes,
                      const std::function<bool(size_t, const ObjWorkload&)>& counted) {
    chunkBytes = std::max<size_t>(chunkBytes, 1);
    const size_t chunks = (objText.size() + chunkBytes - 1) / chunkBytes;
    std::atomic<bool> stopped{false};
    parallelFor(chunks, 1, [&](size_t first, size_t last) {
        for (size_t chunk = first; chunk < last && !stopped; ++chunk) {
            const size_t begin = chunk * chunkBytes;
            const size_t end = std::min(begin + chunkBytes, objText.size());
            if (!counted(chunk, LineCounter(objText, begin, end).count())) stopped = true;
        }
    });
}

ObjWorkload measureObjWorkload(std::span<const uint8_t> objText, size_t chunkBytes) {
    ObjWorkload total;
    std::mutex totalMutex;
    measureObjChunks(objText, chunkBytes, [&](size_t, const ObjWorkload& counts) {
        std::lock_guard lock(totalMutex);
        total += counts;
        return true;
    });
    return total;
}

const char* objBudgetProblem(const ObjWorkload& workload) {
    if (workload.polygonWork > kMaxObjPolygonWork) {
        return "OBJ polygons are too large to triangulate. Export triangles or quads";
    }
    if (workload.triangles > kMaxObjTriangles) return "OBJ model exceeds 12 million triangles";
    if (workload.positions > kMaxObjPositions) return "OBJ exceeds 3 million source vertices";
    return nullptr;
}

void checkObjBudget(std::span<const uint8_t> objText) {
    if (const char* problem = objBudgetProblem(measureObjWorkload(objText))) {
        throw std::runtime_error(problem);
    }
}

}  // namespace qf
