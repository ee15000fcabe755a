// What the module keeps across frames stays within its weight: what was used since the last
// turn is kept, the rest goes.
#include <gtest/gtest.h>

#include <string>

#include "host/RecentCache.h"

namespace {

TEST(RecentCache, KeepsWhatWasUsedSinceTheLastTurnAndDropsTheRest) {
    qf::RecentCache<std::string, int> cache(10);
    cache.insert("a", 1, 4);
    cache.insert("b", 2, 4);
    cache.insert("c", 3, 4);  // a turn: a and b are the older generation
    ASSERT_NE(cache.find("a"), nullptr);
    EXPECT_EQ(*cache.find("a"), 1) << "found in the older generation, brought back";
    cache.insert("d", 4, 4);  // a turn: c and a are older, b is dropped
    EXPECT_EQ(cache.find("b"), nullptr);
    for (const auto& [key, value] : {std::pair{"a", 1}, {"c", 3}, {"d", 4}}) {
        ASSERT_NE(cache.find(key), nullptr) << key;
        EXPECT_EQ(*cache.find(key), value) << key;
    }
    cache.insert("d", 5, 2);
    EXPECT_EQ(*cache.find("d"), 5) << "a new value replaces";
    cache.insert("huge", 6, 11);
    EXPECT_EQ(cache.find("huge"), nullptr) << "heavier than the limit alone: not kept";
}

}  // namespace
