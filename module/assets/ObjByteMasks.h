#pragma once
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qf {

// The bytes of a 64-byte block of OBJ text that the budget scan looks for, one bit per byte:
// bit i stands for byte i of the block. Defined here so that the scan's loop inlines them.
struct ObjByteMasks {
    uint64_t lineEnd = 0;  // '\n' or '\r'
    uint64_t blank = 0;    // ' ' or '\t'
    uint64_t nul = 0;      // 0, where the parser stops reading a face line
    uint64_t v = 0;        // 'v'
    uint64_t f = 0;        // 'f'
};

// The masks eight bytes at a time, on any processor.
inline ObjByteMasks classifyObjBytesByWords(const uint8_t* block) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    // The top bit of each byte that equals `byte`, exact per byte: no borrow crosses bytes.
    const auto equal = [](uint64_t word, uint8_t byte) {
        const uint64_t x = word ^ (kOnes * byte);
        return ~(((x & ~kHighBits) + ~kHighBits) | x) & kHighBits;
    };
    // The eight top bits gathered into the low byte, byte 0 lowest.
    const auto gather = [](uint64_t topBits) { return ((topBits >> 7) * 0x0102040810204080ull) >> 56; };
    ObjByteMasks masks;
    for (int word = 0; word < 8; ++word) {
        uint64_t bytes;
        std::memcpy(&bytes, block + 8 * word, sizeof bytes);  // little-endian: byte 0 lowest
        const int shift = 8 * word;
        masks.lineEnd |= gather(equal(bytes, '\n') | equal(bytes, '\r')) << shift;
        masks.blank |= gather(equal(bytes, ' ') | equal(bytes, '\t')) << shift;
        masks.nul |= gather(equal(bytes, 0)) << shift;
        masks.v |= gather(equal(bytes, 'v')) << shift;
        masks.f |= gather(equal(bytes, 'f')) << shift;
    }
    return masks;
}

// The masks sixteen bytes at a time where the processor has vector compares.
inline ObjByteMasks classifyObjBytes(const uint8_t* block) {
#if defined(__SSE2__)
    ObjByteMasks masks;
    for (int part = 0; part < 4; ++part) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
        const auto equal = [&](char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); };
        const auto bits = [part](__m128i equalBytes) {
            return uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(equalBytes))} << (16 * part);
        };
        masks.lineEnd |= bits(_mm_or_si128(equal('\n'), equal('\r')));
        masks.blank |= bits(_mm_or_si128(equal(' '), equal('\t')));
        masks.nul |= bits(equal(0));
        masks.v |= bits(equal('v'));
        masks.f |= bits(equal('f'));
    }
    return masks;
#else
    return classifyObjBytesByWords(block);
#endif
}

}  // namespace qf
