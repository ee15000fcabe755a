// The parameters each effect hands the host: ids, order, names, types, defaults, ranges and
// flags, against the lists users' projects know.
#include "EffectFixture.h"
#include "ExpectedParamLists.h"
#include "HostParamText.h"

namespace {

using qftest::EffectFixture;
using ::testing::ElementsAreArray;

using EffectParamListTest = EffectFixture;

TEST_F(EffectParamListTest, EachEffectGivesTheHostTheParametersProjectsStore) {
    struct Case {
        const char* matchName;
        const std::vector<std::string>& expected;
    };
    const Case cases[] = {{qftest::kControllerMatchName, qftest::kControllerParams},
                          {qftest::kModifierMatchName, qftest::kModifierParams},
                          {qftest::kZoneMatchName, qftest::kZoneParams}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matchName);
        sim::EffectPlugin& plugin = host().effects.find(c.matchName);
        ASSERT_EQ(host().effects.globalSetup(plugin).err, PF_Err_NONE);
        const sim::EffectCommandResult result = host().effects.paramsSetup(plugin);
        ASSERT_EQ(result.err, PF_Err_NONE);
        EXPECT_THAT(qftest::describeHostParams(plugin.params), ElementsAreArray(c.expected));
        EXPECT_EQ(result.out.num_params, static_cast<A_long>(c.expected.size() + 1));
        EXPECT_TRUE(plugin.customUi);
        EXPECT_EQ(plugin.ui.events, PF_CustomEFlag_EFFECT);
    }
}

TEST_F(EffectParamListTest, ParameterSetUpNeedsNoSuite) {
    sim::EffectPlugin& plugin = host().effects.find(qftest::kZoneMatchName);
    ASSERT_EQ(host().effects.paramsSetup(plugin).err, PF_Err_NONE);
    EXPECT_THAT(suiteEvents(), ::testing::IsEmpty());
}

// What set-up already added stays added when a later parameter is refused; the failure's code
// is the command's result and nothing is shown to the user.
TEST_F(EffectParamListTest, ARefusedParameterEndsSetUpWithTheHostsCode) {
    sim::EffectPlugin& plugin = host().effects.find(qftest::kModifierMatchName);
    host().faults.failCall("add_param", 5, -7);
    const sim::EffectCommandResult result = host().effects.paramsSetup(plugin);
    EXPECT_EQ(result.err, -7);
    EXPECT_EQ(plugin.params.size(), 5u) << "the input layer and the four parameters before";
    EXPECT_FALSE(plugin.customUi);
    EXPECT_THAT(host().reports, ::testing::IsEmpty());

    host().faults.clear();
    host().faults.failCall("register_ui", 1, 33);
    EXPECT_EQ(host().effects.paramsSetup(plugin).err, 33);
    EXPECT_EQ(plugin.params.size(), 39u);
}

}  // namespace
