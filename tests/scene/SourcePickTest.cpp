// Which listed source a clone shows: in order of its slot, or from the generator's seed.
#include <gtest/gtest.h>

#include <limits>

#include "scene/NumberedLayerRefs.h"
#include "scene/SourcePick.h"

namespace {

TEST(SourcePick, InOrderTheListRepeatsOverTheSlots) {
    std::vector<size_t> picks;
    // The pick is the slot modulo the list length, so with 3 sources slots 3 and 4 repeat 0 and 1.
    for (int slot = 0; slot < 5; ++slot) picks.push_back(qf::sourceInOrder(slot, 3));
    EXPECT_EQ(picks, (std::vector<size_t>{0, 1, 2, 0, 1}));
}

TEST(SourcePick, AtRandomSeedOneGivesTheWorkedOutNumbers) {
    // Seed 1: u = 0.51121064, 0.30099881, 0.09078697 for slots 0, 1, 2 (worked out apart
    // from the module): the pick is trunc(count * u).
    EXPECT_EQ(qf::sourceAtRandom(1, 0, 10), 5u);
    EXPECT_EQ(qf::sourceAtRandom(1, 1, 10), 3u);
    EXPECT_EQ(qf::sourceAtRandom(1, 2, 10), 0u);
    EXPECT_EQ(qf::sourceAtRandom(1, 0, 3), 1u);
    EXPECT_EQ(qf::sourceAtRandom(1.9f, 0, 10), 5u) << "the seed is rounded down";
    // The number is drawn for the slot itself, not for the slot modulo the count: 10 * 0.98866861
    // truncates to 9.
    EXPECT_EQ(qf::sourceAtRandom(1, 12, 10), 9u) << "slot 12 itself, u = 0.98866861, not slot 2";
}

TEST(SourcePick, ASeedThatIsNotANumberStaysInsideTheList) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN seed picks exactly as seed 0 does.
    EXPECT_EQ(qf::sourceAtRandom(nan, 0, 4), qf::sourceAtRandom(0, 0, 4));
    // Even an infinite seed must give an index below the count.
    EXPECT_LT(qf::sourceAtRandom(std::numeric_limits<float>::infinity(), 3, 4), 4u);
}

TEST(NumberedLayerRefs, OnlyTheNumbersUpToTheCountInTheirOrder) {
    const qf::LayerRefMap refs{{"QF Source 10", 110}, {"QF Source 2", 102}, {"QF Source 1", 101},
                               {"QF Source 02", 999}, {"QF Source round", 998}, {"QF Order 1", 997},
                               {"QF Source 3x", 996}, {"QF Source 0", 995}, {"QF Source -1", 994}};
    // Only names with the exact prefix followed by a plain number from 1 to the count are kept,
    // ordered by number, so 10 follows 2. Leading zeros, trailing characters, words, 0 and -1 all
    // drop out.
    EXPECT_EQ(qf::numberedLayerRefs(refs, "QF Source ", 10), (std::vector<AEGP_LayerIDVal>{101, 102, 110}));
    // A count of 2 keeps numbers 1 and 2 and drops 10.
    EXPECT_EQ(qf::numberedLayerRefs(refs, "QF Source ", 2), (std::vector<AEGP_LayerIDVal>{101, 102}));
    EXPECT_EQ(qf::numberedLayerRefs(refs, "QF Source ", 0), std::vector<AEGP_LayerIDVal>{});
    EXPECT_EQ(qf::numberedLayerRefs(refs, "QF Order ", std::numeric_limits<int>::max()),
              std::vector<AEGP_LayerIDVal>{997});
    const qf::LayerRefMap huge{{"QF Source 99999999999", 1}, {"QF Source 2147483647", 2}};
    // A number too large for an int is skipped, while 2147483647 is kept at a limit of INT_MAX.
    EXPECT_EQ(qf::numberedLayerRefs(huge, "QF Source ", std::numeric_limits<int>::max()),
              std::vector<AEGP_LayerIDVal>{2});
}

}  // namespace
