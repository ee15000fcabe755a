#pragma once

namespace qf {

// Added to the generator's state per clone slot, so each clone draws its own number.
constexpr double slotSeedStride = 104729;

// Added on top for Variation modifiers, so they don't repeat the random source pick.
constexpr double variationSeedOffset = 77429315;

// The seeded number in [0, 1) of one clone: a Park-Miller generator (multiplier 16807, modulus
// 2147483647) started from the seed rounded down, moved on by the slot and the extra offset,
// and stepped three times. A negative seed is wrapped into range first. The same seed, slot
// and offset always give the same number.
double seededUnit(float seed, int slot, double extraOffset = 0);

}  // namespace qf
