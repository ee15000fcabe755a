// The idle drain with actions queued by the module's own queue: the module's code linked
// into the test and started in process (the effects that queue actions in the DLL come
// with the effect commands).
#include "host/EffectActions.h"
#include "host/EntryPoint.h"
#include "host/ModuleGlobals.h"
#include "support/ModuleFixture.h"
#include "support/TempFolder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class DrainTest : public qftest::ModuleFixture {
protected:
    void start(bool qaMode) {
        if (qaMode) SetEnvironmentVariableW(L"QUILLFORM_QA_DIR", qa.path().c_str());
        simulator.showMainWindow();
        ASSERT_EQ(simulator.startUpWith(&EntryPointFunc), A_Err_NONE);
        simulator.idle();  // the first, empty drain; learns the command ids
        companion().clearCalls();
    }
    ~DrainTest() override {
        SetEnvironmentVariableW(L"QUILLFORM_QA_DIR", nullptr);
        qf::lastDrainTick = 0;
        qf::duplicateCommandId = qf::clearCommandId = 0;
        qf::userPluginPathWritten = false;
    }
    std::vector<std::string> drains() {
        std::vector<std::string> out;
        for (const auto& call : companion().callsOf("enqueueEffectActions")) out.push_back(call.args.dump());
        return out;
    }
    qftest::TempFolder qa{L"qa"};
};

TEST_F(DrainTest, AssetActionsRunFirstAndAFailingOneIsShownWithoutLosingTheRest) {
    start(/*qaMode=*/false);
    qf::enqueueEffectAction(3, 2, 0);
    qf::enqueueEffectAction(3, 9, 0);
    qf::enqueueEffectAction(3, 7, 0);
    qf::enqueueEffectAction(3, 1, 7);
    simulator.idle();
    EXPECT_THAT(drains(), ElementsAre("[[[3,2,0],[3,1,7]],false]"));
    // Both asset actions failed (their dialogs are not in this build), each on its own.
    ASSERT_EQ(host().reports.size(), 2u);
    EXPECT_THAT(host().reports[0], HasSubstr("not available"));
    EXPECT_TRUE(qf::pendingActions.empty());
}

TEST_F(DrainTest, InQaModeAFailingAssetActionIsLoggedNotShown) {
    start(/*qaMode=*/true);
    qf::enqueueEffectAction(5, 6, 0);
    simulator.idle();
    EXPECT_THAT(host().reports, IsEmpty());
    EXPECT_THAT(qftest::logMessages(qa.path()), ::testing::Contains(HasSubstr("not available")));
    EXPECT_THAT(drains(), ElementsAre("[[],false]"));
}

TEST_F(DrainTest, UndoDropsPendingActionsAndTheNextDrainCarriesTheFlag) {
    start(/*qaMode=*/false);
    qf::enqueueEffectAction(3, 1, 0);
    qf::enqueueEffectAction(4, 5, 0);
    simulator.command(sim::kCommandUndo);
    EXPECT_TRUE(qf::pendingActions.empty());
    qf::enqueueEffectAction(8, 3, 2);
    // Until that drain completes, effect actions are refused.
    qf::performEffectAction(8, 1, 0);
    EXPECT_THAT(companion().callsOf("effectAction"), IsEmpty());
    simulator.idle();
    EXPECT_THAT(drains(), ElementsAre("[[[8,3,2]],true]"));
    qf::performEffectAction(8, 1, 0);
    EXPECT_EQ(companion().callsOf("effectAction").size(), 1u);
}

TEST_F(DrainTest, AFailedScriptCallKeepsTheUndoFlagForTheNextDrain) {
    start(/*qaMode=*/false);
    simulator.command(sim::kCommandRedo);
    companion().setThrow("enqueueEffectActions", "busy");
    simulator.idle();
    EXPECT_TRUE(qf::undoRedoSeen);
    companion().clearReplies();
    simulator.idle();
    EXPECT_FALSE(qf::undoRedoSeen);
    EXPECT_THAT(drains(), ElementsAre("[[],true]", "[[],true]"));
}

}  // namespace
