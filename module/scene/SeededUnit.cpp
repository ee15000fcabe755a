#include "scene/SeededUnit.h"

#include <cmath>
#include <cstdint>

namespace qf {

namespace {

constexpr double modulus = 2147483647;  // 2^31 - 1
constexpr double multiplier = 16807;

// fmod(x, modulus), which every modifier of every clone takes four times: for a whole x below
// 2^62 its high bits are folded onto its low ones (2^31 leaves 1), giving the same exact
// remainder, of x's sign, without a division.
double modulusRemainder(double x) {
    if (!(std::fabs(x) < 0x1p62) || x != std::trunc(x)) return std::fmod(x, modulus);
    constexpr uint64_t low = 0x7FFFFFFF;
    auto n = static_cast<uint64_t>(std::fabs(x));
    n = (n & low) + (n >> 31);
    n = (n & low) + (n >> 31);
    if (n >= low) n -= low;
    return std::copysign(static_cast<double>(n), x);
}

}  // namespace

double seededUnit(float seed, int slot, double extraOffset) {
    // Rounded down in single precision, as the seed control holds it.
    double state = std::floor(seed);
    // fmod(state, modulus - 1) is the state itself within that range.
    if (!(std::fabs(state) < modulus - 1)) state = std::fmod(state, modulus - 1);
    // fmod(state + (modulus - 1), modulus - 1) for a whole state within the range: exact.
    state += modulus - 1;
    if (state >= modulus - 1) state -= modulus - 1;
    // Every product stays below 2^53, so the arithmetic is exact in double precision.
    double x = modulusRemainder(state + 1 + slot * slotSeedStride + extraOffset);
    for (int step = 0; step < 3; ++step) x = modulusRemainder(x * multiplier);
    return x / modulus;
}

}  // namespace qf
