// How the effects' failures reach the host: a host's code as it came, a missing suite as 516,
// any other error as 516 with its message shown to the user.
#include "EffectFixture.h"

namespace {

using qftest::EffectFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EffectErrorTest : public EffectFixture {
protected:
    sim::EffectInstance& controllerOnAPrecomp() {
        Scene s;
        s.precomp("Sprites").moduleEffect(qftest::kControllerMatchName);
        open(s);
        return instance(0);
    }
};

TEST_F(EffectErrorTest, AnUpdateTheHostCantRunNowReachesTheUserAsTheEffectsMessage) {
    startModule();
    sim::EffectInstance& controller = controllerOnAPrecomp();
    host().scriptingAvailable = false;
    const auto result = controller.change(controller.indexOf("Mode"), 1);
    const char* busy = "After Effects is busy. Try the update again when it is idle.";
    EXPECT_EQ(result->err, PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_STREQ(result->out.return_msg, busy);
    EXPECT_NE(result->out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE, 0);
    EXPECT_THAT(host().reports, ElementsAre(busy));
}

// An effect can be changed before the host has started the general plug-in: the update then
// has no host to run its script through.
TEST_F(EffectErrorTest, AnUpdateBeforeTheGeneralPlugInHasStartedFailsAsAMissingSuite) {
    sim::EffectInstance& controller = controllerOnAPrecomp();
    const auto result = controller.change(controller.indexOf("Mode"), 1);
    EXPECT_EQ(result->err, PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_STREQ(result->out.return_msg, "Missing AE suite: AEGP Utility Suite");
    EXPECT_THAT(companion().calls(), IsEmpty());
}

TEST_F(EffectErrorTest, AMessageLongerThanTheHostTakesIsCutAtAWholeCharacter) {
    startModule();
    sim::EffectInstance& controller = controllerOnAPrecomp();
    std::string accents;
    for (int i = 0; i < 200; ++i) accents += "\xC3\xA9";
    companion().setThrow("effectAction", "x" + accents);
    const auto result = controller.change(controller.indexOf("Mode"), 1);
    EXPECT_EQ(result->err, PF_Err_BAD_CALLBACK_PARAM);
    // "Error: x" and 123 whole characters make 254 bytes; half of the next one would be 255.
    const std::string kept = "Error: x" + accents.substr(0, 246);
    EXPECT_EQ(std::string(result->out.return_msg), kept);
    EXPECT_THAT(host().reports, ElementsAre(kept));
}

TEST_F(EffectErrorTest, AHostCallsFailureIsTheCommandsResultWithoutAMessage) {
    startModule();
    Scene s;
    s.precomp("Sprites").moduleEffect(qftest::kZoneMatchName);
    host().faults.failCall("AEGP_GetItemType", 1, 88);
    open(s);
    EXPECT_EQ(instance(0).applied().err, 88);
    EXPECT_EQ(instance(0).applied().out.out_flags, 0);
    EXPECT_EQ(drainedActions(), "[]");

    // The 23rd stream read is "Sweep Rotation"'s, after "Sweep" was hidden.
    host().faults.failCall("AEGP_GetDynamicStreamFlags", 23, -9);
    const sim::EffectCommandResult update = instance(0).updateParamsUi();
    EXPECT_EQ(update.err, -9);
    EXPECT_EQ(instance(0).flagChanges().size(), 1u) << "what changed before the failure stays";
    EXPECT_THAT(host().reports, IsEmpty());
}

}  // namespace
