// Global set-up of the three effects: what they declare, and their one registration with the
// host for a plug-in id of their own.
#include "EffectFixture.h"
#include "hostapi/utility_suite.h"

namespace {

using qftest::EffectFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using EffectGlobalSetupTest = EffectFixture;

// The three plug-ins are set up in turn against one host, and each must declare exactly this
// version and these two flag words. Registration happens only once across all three. The suite
// events show the utility suite taken and released just once overall, at version 13.
TEST_F(EffectGlobalSetupTest, DeclaresVersionAndFlagsAndRegistersOnceForAllThree) {
    for (const char* matchName :
         {qftest::kZoneMatchName, qftest::kControllerMatchName, qftest::kModifierMatchName}) {
        SCOPED_TRACE(matchName);
        sim::EffectPlugin& plugin = host().effects.find(matchName);
        ASSERT_EQ(host().effects.globalSetup(plugin).err, PF_Err_NONE);
        EXPECT_EQ(plugin.global.my_version, 0x00090600u);
        EXPECT_EQ(plugin.global.out_flags, 0x06048000);
        EXPECT_EQ(plugin.global.out_flags2, 0x08000008);
    }
    ASSERT_EQ(host().pluginRegistrations.size(), 1u);
    EXPECT_EQ(host().pluginRegistrations[0].name, "Kivo Drift Effect Controls");
    EXPECT_THAT(suiteEvents(), ElementsAre("+AEGP Utility Suite 13", "-AEGP Utility Suite 13"));
}

TEST_F(EffectGlobalSetupTest, AFailedRegistrationFailsSetUpAndTheNextSetUpTriesAgain) {
    // The first AEGP_RegisterWithAEGP call fails with 9, which becomes the set-up's result with no
    // report to the user.
    host().faults.failCall("AEGP_RegisterWithAEGP", 1, 9);
    sim::EffectPlugin& controller = host().effects.find(qftest::kControllerMatchName);
    EXPECT_EQ(host().effects.globalSetup(controller).err, 9);
    EXPECT_THAT(host().reports, IsEmpty());

    // The zone's later set-up succeeds and leaves one registration, so the failed attempt was not
    // counted as done and was tried again.
    sim::EffectPlugin& zone = host().effects.find(qftest::kZoneMatchName);
    EXPECT_EQ(host().effects.globalSetup(zone).err, PF_Err_NONE);
    EXPECT_EQ(host().pluginRegistrations.size(), 1u);
}

TEST_F(EffectGlobalSetupTest, AMissingUtilitySuiteFailsWithoutAMessage) {
    // The suite may be absent or answered with a null table. Each case must give
    // PF_Err_BAD_CALLBACK_PARAM with no display flag and nothing reported.
    for (bool null : {false, true}) {
        SCOPED_TRACE(null ? "null table" : "missing");
        if (null) {
            host().suites.answerNull<AEGP_UtilitySuite13>();
        } else {
            host().suites.makeMissing<AEGP_UtilitySuite13>();
        }
        sim::EffectPlugin& plugin = host().effects.find(qftest::kModifierMatchName);
        const sim::EffectCommandResult result = host().effects.globalSetup(plugin);
        EXPECT_EQ(result.err, PF_Err_BAD_CALLBACK_PARAM);
        EXPECT_EQ(result.out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE, 0);
        EXPECT_THAT(host().reports, IsEmpty());
    }
}

// Commands the effects don't act on return at once and touch nothing.
TEST_F(EffectGlobalSetupTest, CommandsWithoutAnActionReturnAtOnce) {
    // This instance has no layer, so none of the commands below can rely on one.
    sim::EffectInstance& instance = host().effects.addInstanceWithoutLayer(qftest::kControllerMatchName);
    const auto before = suiteEvents();
    // Besides named commands the list holds 16, 99 and -1, which are not among them. Each must
    // return no error, zero flags and a zero version.
    for (PF_Cmd cmd : {PF_Cmd_ABOUT, PF_Cmd_UNUSED_0, PF_Cmd_GLOBAL_SETDOWN, PF_Cmd_SEQUENCE_RESETUP,
                       PF_Cmd_SEQUENCE_FLATTEN, PF_Cmd_SEQUENCE_SETDOWN, PF_Cmd_DO_DIALOG,
                       PF_Cmd_FRAME_SETUP, PF_Cmd_FRAME_SETDOWN, 16, 99, -1}) {
        SCOPED_TRACE(cmd);
        const sim::EffectCommandResult result = instance.command(cmd);
        EXPECT_EQ(result.err, PF_Err_NONE);
        EXPECT_EQ(result.out.out_flags, 0);
        EXPECT_EQ(result.out.my_version, 0u);
    }
    // Equal suite events before and after show that no command acquired or released a suite.
    EXPECT_EQ(suiteEvents(), before);
}

}  // namespace
