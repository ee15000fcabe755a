#pragma once
#include <cstddef>

namespace qf {

// Which of `count` listed sources (count > 0) a clone shows. `slot` is the clone's slot,
// never negative.

// In order of the slots: the list repeats.
size_t sourceInOrder(int slot, size_t count);

// At random from the generator's seed: the clone's seeded number scaled to the list. A seed
// that is not a number counts as 0; the index never leaves the list.
size_t sourceAtRandom(float seed, int slot, size_t count);

}  // namespace qf
