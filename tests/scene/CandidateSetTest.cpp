// Matching the host's layer contexts to the instances of the composition index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "scene/CandidateSet.h"

namespace {

using qf::CandidateSet;
using qf::HierarchyCandidate;
using qf::Matrix4;

const auto layerA = reinterpret_cast<AEGP_LayerH>(0x10);
const auto layerB = reinterpret_cast<AEGP_LayerH>(0x20);
const auto topA = reinterpret_cast<AEGP_LayerH>(0x100);
const auto topB = reinterpret_cast<AEGP_LayerH>(0x200);

Matrix4 at(float x, float y = 0, float z = 0) {
    Matrix4 m;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

HierarchyCandidate candidate(AEGP_LayerH top, AEGP_LayerH layer, const Matrix4& world, uint8_t drawable = 1) {
    HierarchyCandidate c;
    c.topLayer = top;
    c.layer = layer;
    c.world = world;
    c.drawable = drawable;
    return c;
}

// Which of the layer's instances (by position in its list) a context took; -1 for none.
int taken(const CandidateSet& set, const HierarchyCandidate* match) {
    if (match == nullptr) return -1;
    const auto list = set.instancesOf(match->layer);
    return static_cast<int>(std::find(list.begin(), list.end(), match) - list.begin());
}

// Every case runs twice: with the layers' instances compared in turn, and with so many more
// instances of the layers far away that the nearby ones are found through the index of
// translations.
class CandidateSetTest : public testing::TestWithParam<bool> {
protected:
    // Instances of the layer after those of the case, none of them near any context.
    void padWhenIndexed(CandidateSet& set, AEGP_LayerH layer) {
        if (!GetParam()) return;
        for (uint32_t i = 0; i < qf::instancesComparedInTurn; ++i) {
            set.add(candidate(topA, layer, at(1e6f + 1000.0f * i)));
            set.add(candidate(topB, layer, at(-1e6f - 1000.0f * i)));
        }
    }
};

INSTANTIATE_TEST_SUITE_P(CandidateSet, CandidateSetTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Indexed" : "InTurn"; });

TEST_P(CandidateSetTest, EachContextTakesTheNearestUnusedInstanceAndAThirdFindsNone) {
    CandidateSet set;
    set.add(candidate(topA, layerA, at(100)));
    set.add(candidate(topA, layerA, at(100.01f)));
    padWhenIndexed(set, layerA);
    EXPECT_EQ(taken(set, set.match(topA, layerA, at(100.01f))), 1);
    EXPECT_EQ(taken(set, set.match(topA, layerA, at(100.01f))), 0) << "the other one, 0.01 away";
    EXPECT_EQ(set.match(topA, layerA, at(100)), nullptr) << "both are used";
    EXPECT_EQ(set.instancesOf(layerA)[0]->used, 1);
}

TEST_P(CandidateSetTest, ADistanceOfExactlyTheToleranceDoesNotMatch) {
    CandidateSet set;
    set.add(candidate(topA, layerA, at(1)));
    padWhenIndexed(set, layerA);
    Matrix4 host = at(1);
    host[1] = qf::candidateMatchTolerance;  // an element that is 0 in the instance
    EXPECT_EQ(set.match(topA, layerA, host), nullptr);
    host[1] = std::nextafter(qf::candidateMatchTolerance, 0.0f);
    EXPECT_NE(set.match(topA, layerA, host), nullptr);
}

TEST_P(CandidateSetTest, OfEqualDistancesTheFirstAddedWinsWhicheverCellItLiesIn) {
    CandidateSet set;
    // Exactly 1/32 either side of the context, so in neighbouring cells of the index: the
    // later one added lies in the context's own cell.
    set.add(candidate(topA, layerA, at(0.96875f)));
    set.add(candidate(topA, layerA, at(1.03125f)));
    padWhenIndexed(set, layerA);
    EXPECT_EQ(taken(set, set.match(topA, layerA, at(1))), 0);
    // Identical instances are taken in the order they were added.
    CandidateSet stacked;
    for (int i = 0; i < 5; ++i) stacked.add(candidate(topA, layerB, at(7, 7, 7)));
    padWhenIndexed(stacked, layerB);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(taken(stacked, stacked.match(topA, layerB, at(7, 7, 7))), i);
    EXPECT_EQ(stacked.match(topA, layerB, at(7, 7, 7)), nullptr);
}

TEST_P(CandidateSetTest, AnInstanceJustAcrossACellEdgeIsFoundOnEitherSideAlongEveryAxis) {
    // Edges of the index's cells whatever their size, each crossed both ways along each axis
    // by an instance 0.04 from the context.
    for (const float edge : {-1.0f, 0.0f, 1.0f, 64.0f}) {
        for (int axis = 0; axis < 3; ++axis) {
            for (const float side : {-1.0f, 1.0f}) {
                SCOPED_TRACE(testing::Message() << "edge " << edge << " axis " << axis << " side " << side);
                Matrix4 instance = at(5, 5, 5), context = at(5, 5, 5);
                instance[12 + axis] = edge + side * 0.02f;
                context[12 + axis] = edge - side * 0.02f;
                CandidateSet set;
                set.add(candidate(topA, layerA, instance));
                padWhenIndexed(set, layerA);
                EXPECT_EQ(taken(set, set.match(topA, layerA, context)), 0);
            }
        }
    }
}

TEST_P(CandidateSetTest, ANearerInstanceAcrossACellEdgeBeatsOneInTheContextsOwnCell) {
    // The context 0.01 inside an edge; an instance in its own cell 0.03 away and a later one
    // across the edge 0.02 away, along each axis and on either side.
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << "axis " << axis << " side " << side);
            Matrix4 own = at(5.25f, 5.25f, 5.25f), across = own, context = own;
            context[12 + axis] = 5 - side * 0.01f;
            own[12 + axis] = 5 - side * 0.04f;
            across[12 + axis] = 5 + side * 0.01f;
            CandidateSet set;
            set.add(candidate(topA, layerA, own));
            set.add(candidate(topA, layerA, across));
            padWhenIndexed(set, layerA);
            EXPECT_EQ(taken(set, set.match(topA, layerA, context)), 1);
        }
    }
}

TEST_P(CandidateSetTest, OnlyInstancesUnderTheContextsTopLayerAreCompared) {
    CandidateSet set;
    set.add(candidate(topA, layerA, at(5)));
    set.add(candidate(topB, layerA, at(5)));
    padWhenIndexed(set, layerA);
    EXPECT_EQ(taken(set, set.match(topB, layerA, at(5))), 1);
    EXPECT_EQ(taken(set, set.match(topA, layerA, at(5))), 0);
    EXPECT_EQ(set.match(topA, layerB, at(5)), nullptr) << "a layer without instances";
}

TEST_P(CandidateSetTest, EveryElementCountsNotOnlyTheTranslation) {
    CandidateSet set;
    Matrix4 turned = at(10);
    turned[1] = 0.2f;
    set.add(candidate(topA, layerA, turned));
    set.add(candidate(topA, layerA, at(10.04f)));
    padWhenIndexed(set, layerA);
    EXPECT_EQ(taken(set, set.match(topA, layerA, at(10))), 1);
    EXPECT_EQ(set.match(topA, layerA, at(10)), nullptr) << "the turned one is 0.2 away";
}

TEST_P(CandidateSetTest, InstancesAndContextsWithoutAFiniteTranslationStillMatch) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CandidateSet set;
    set.add(candidate(topA, layerA, at(nan)));
    set.add(candidate(topA, layerA, at(3)));
    padWhenIndexed(set, layerA);
    // A difference that is not a number is passed over, as the distance is defined.
    EXPECT_EQ(taken(set, set.match(topA, layerA, at(1000))), 0);
    EXPECT_EQ(taken(set, set.match(topA, layerA, at(nan, 0, 0))), 1);
}

TEST_P(CandidateSetTest, InstancesAndContextsFarOutStillMatch) {
    // Translations whose cell number would not fit an integer, along each axis and either
    // way, up to the largest float; the context lies 1/32 from the instance along another axis.
    for (const float far : {1e19f, 1.8e19f, 3e30f, std::numeric_limits<float>::max()}) {
        for (int axis = 0; axis < 3; ++axis) {
            for (const float side : {-1.0f, 1.0f}) {
                SCOPED_TRACE(testing::Message() << far * side << " along axis " << axis);
                Matrix4 instance = at(100), context = at(99.96875f);
                if (axis == 0) instance = at(0, 100), context = at(0, 99.96875f);
                instance[12 + axis] = context[12 + axis] = far * side;
                CandidateSet set;
                for (int i = 0; i < 16; ++i) set.add(candidate(topA, layerA, at(5000.0f + 10.0f * i)));
                set.add(candidate(topA, layerA, instance));
                padWhenIndexed(set, layerA);
                EXPECT_EQ(taken(set, set.match(topA, layerA, context)), 16);
                EXPECT_EQ(taken(set, set.match(topA, layerA, at(5010.02f))), 1) << "one near the origin";
            }
        }
    }
}

TEST_P(CandidateSetTest, AnInstanceAddedAfterAMatchIsFoundToo) {
    CandidateSet set;
    set.add(candidate(topA, layerA, at(1)));
    padWhenIndexed(set, layerA);
    EXPECT_EQ(taken(set, set.match(topA, layerA, at(1))), 0);
    set.add(candidate(topA, layerA, at(2)));
    const auto list = set.instancesOf(layerA);
    ASSERT_EQ(set.match(topA, layerA, at(2)), list.back());
    EXPECT_TRUE(set.instancesOf(layerB).empty()) << "a layer without instances";
}

TEST(CandidateSet, MatchingThousandsOfInstancesOfOneLayerFindsEachInTurn) {
    // Instances on a ring, as clones of one carrier are: each context takes its own.
    CandidateSet set;
    constexpr int count = 5000;
    for (int i = 0; i < count; ++i) {
        const float a = 6.2831853f * i / count;
        set.add(candidate(topA, layerA, at(4000 * std::cos(a), 0, 4000 * std::sin(a))));
    }
    for (int i = count - 1; i >= 0; --i) {
        const float a = 6.2831853f * i / count;
        ASSERT_EQ(taken(set, set.match(topA, layerA, at(4000 * std::cos(a) + 0.01f, 0, 4000 * std::sin(a)))), i);
    }
}

}  // namespace
