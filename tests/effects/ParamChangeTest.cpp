// What the effects do when the user changes a parameter: buttons queue their action for the
// companion script, the key controls update the layer at once, and every change asks for a
// new render.
#include <cmath>
#include <limits>

#include "EffectFixture.h"

namespace {

using qftest::EffectFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ParamChangeTest : public EffectFixture {
protected:
    // One precomposition layer with the three effects on it, the module started.
    void SetUp() override {
        startModule();
        Scene s;
        layer = s.precomp("Sprites")
                    .moduleEffect(qftest::kControllerMatchName, {{"Instance ID", 7}})
                    .moduleEffect(qftest::kModifierMatchName, {{"Instance ID", 8}})
                    .moduleEffect(qftest::kZoneMatchName, {{"Instance ID", 9}})
                    .id();
        open(s);
        drainedActions();  // the update each effect queued when it was applied
        companion().clearCalls();
    }
    sim::EffectInstance& controller() { return instance(0); }
    sim::EffectInstance& modifier() { return instance(1); }
    sim::EffectInstance& zone() { return instance(2); }
    std::string action(int code, int instanceId) {
        return "[" + std::to_string(layer) + "," + std::to_string(code) + "," +
               std::to_string(instanceId) + "]";
    }

    uint32_t layer = 0;
};

TEST_F(ParamChangeTest, AKeyControlUpdatesTheLayerAtOnceAndQueuesNothing) {
    struct Case {
        size_t effect;
        const char* name;
        double value;
        int instanceId;
    };
    const Case cases[] = {
        {0, "Mode", 1, 7},          {0, "Sources", 2, 7},  {0, "Selection", 2, 7},
        {0, "Count", 12, 7},        {0, "Pool Size", 5, 7}, {0, "Geometry Type", 3, 7},
        {2, "Shape", 2, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        companion().clearCalls();
        sim::EffectInstance& effect = instance(c.effect);
        const auto result = effect.change(effect.indexOf(c.name), c.value);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->err, PF_Err_NONE);
        EXPECT_EQ(result->out.out_flags, PF_OutFlag_FORCE_RERENDER);
        EXPECT_THAT(effectActions(), ElementsAre(action(0, c.instanceId)));
        EXPECT_TRUE(companion().callsOf("effectAction").at(0).hostUndoOwned);
    }
    EXPECT_EQ(drainedActions(), "[]");
}

TEST_F(ParamChangeTest, AButtonQueuesItsActionForTheScript) {
    struct Case {
        size_t effect;
        const char* name;
        int code;
        int instanceId;
    };
    const Case cases[] = {
        {0, "Pool", 1, 7},           {0, "Contents", 2, 7},     {0, "Modifier", 3, 7},
        {0, "Zone", 4, 7},           {0, "Source Artwork", 5, 7}, {0, "Texture Reset", 8, 7},
        {0, "Select", 11, 7},        {0, "Source Copy", 12, 7}, {1, "Zone", 4, 8},
        {2, "Guide", 13, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::EffectInstance& effect = instance(c.effect);
        const auto result = effect.press(effect.indexOf(c.name));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->err, PF_Err_NONE);
        EXPECT_EQ(result->out.out_flags, PF_OutFlag_FORCE_RERENDER);
        EXPECT_EQ(drainedActions(), "[" + action(c.code, c.instanceId) + "]");
    }
    EXPECT_THAT(effectActions(), IsEmpty());
}

TEST_F(ParamChangeTest, OtherParametersOnlyAskForANewRender) {
    const struct {
        size_t effect;
        const char* name;
        double value;
    } cases[] = {{1, "Strength", 50}, {1, "Type", 2}, {0, "Layout", 3}, {0, "Seed", 4},
                 {0, "Quality", 2},   {2, "Blend", 2}, {2, "Falloff", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::EffectInstance& effect = instance(c.effect);
        const auto result = effect.change(effect.indexOf(c.name), c.value);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->err, PF_Err_NONE);
        EXPECT_EQ(result->out.out_flags, PF_OutFlag_FORCE_RERENDER);
    }
    EXPECT_THAT(effectActions(), IsEmpty());
    EXPECT_EQ(drainedActions(), "[]");
}

TEST_F(ParamChangeTest, ANoticeForNoParameterOfTheListStartsNoAction) {
    for (PF_ParamIndex index : {0, 81, 500, -3}) {
        SCOPED_TRACE(index);
        const sim::EffectCommandResult result = controller().userChangedParam(index);
        EXPECT_EQ(result.err, PF_Err_NONE);
        EXPECT_EQ(result.out.out_flags, PF_OutFlag_FORCE_RERENDER);
    }
    EXPECT_THAT(effectActions(), IsEmpty());
    EXPECT_EQ(drainedActions(), "[]");
}

// The hidden "Instance ID" goes with every action: truncated, within its range, and 0 when it
// holds no number.
TEST_F(ParamChangeTest, TheInstanceIdIsTruncatedAndKeptWithinItsRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double cases[][2] = {{3.9, 3},   {-0.5, 0},       {0, 0},       {999999.99, 999999},
                               {2e9, 1e6}, {-1e12, 0},      {nan, 0},     {1e300, 1e6}};
    const int pool = controller().indexOf("Pool");
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        controller().setValue(2, c[0]);
        controller().press(pool);
        EXPECT_EQ(drainedActions(), "[" + action(1, static_cast<int>(c[1])) + "]");
    }
}

// A layer the host can't name to the effect (layer id 0) has nothing to update or queue.
TEST_F(ParamChangeTest, AnEffectWhoseLayerCantBeFoundStartsNoAction) {
    controller().layerGiven = false;
    const auto mode = controller().change(controller().indexOf("Mode"), 1);
    ASSERT_TRUE(mode.has_value());
    EXPECT_EQ(mode->err, PF_Err_NONE);
    const auto pool = controller().press(controller().indexOf("Pool"));
    EXPECT_EQ(pool->err, PF_Err_NONE);
    EXPECT_THAT(companion().calls(), IsEmpty());
    EXPECT_EQ(drainedActions(), "[]");
}

// Every host call of a button press failing in turn (the visibility update, the layer's
// lookup): the host's code is the result and no stream or effect reference is left behind.
TEST_F(ParamChangeTest, EveryHostCallOfAChangeFailingInTurnLeavesNothingBehind) {
    const int pool = controller().indexOf("Pool");
    const std::set<std::string> ignored =
        failEachHostCallInTurn([&] { return controller().press(pool)->err; }, {});
    EXPECT_THAT(ignored, IsEmpty());
    EXPECT_EQ(drainedActions(), "[" + action(1, 7) + "]");
}

}  // namespace
