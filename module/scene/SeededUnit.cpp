#include "scene/SeededUnit.h"

#include <cmath>

namespace qf {

double seededUnit(float seed, int slot, double extraOffset) {
    constexpr double modulus = 2147483647, multiplier = 16807;
    // Rounded down in single precision, as the seed control holds it.
    double state = std::floor(seed);
    state = std::fmod(state, modulus - 1);
    state = std::fmod(state + (modulus - 1), modulus - 1);
    // Every product stays below 2^53, so the arithmetic is exact in double precision.
    double x = std::fmod(state + 1 + slot * slotSeedStride + extraOffset, modulus);
    for (int step = 0; step < 3; ++step) x = std::fmod(x * multiplier, modulus);
    return x / modulus;
}

}  // namespace qf
