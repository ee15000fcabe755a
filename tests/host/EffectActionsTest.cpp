// The effect-action queue, running an action at once, and the dialogs' script evaluators.
#include "AssetTestSupport.h"
#include "actions/EffectActions.h"
#include "simulator/windows/DialogUser.h"
#include "support/ModuleFixture.h"
#include "support/TempFolder.h"

namespace {

using qftest::ModuleFixture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using EnqueueTest = ModuleFixture;

// Six calls leave four records: the repeat of {3,1,0} is dropped, the layer 0 record is refused,
// and records that differ in any of the three fields are kept in the order they first came.
TEST_F(EnqueueTest, KeepsEachDistinctRecordOnceInArrivalOrderAndRefusesLayerZero) {
    qf::enqueueEffectAction(3, 1, 0);
    qf::enqueueEffectAction(0, 1, 0);
    qf::enqueueEffectAction(3, 1, 0);  // the same button again
    qf::enqueueEffectAction(4, 1, 0);  // the same button on another layer
    qf::enqueueEffectAction(3, 2, 0);  // another button on the same layer
    qf::enqueueEffectAction(3, 1, 7);  // another instance of the effect
    EXPECT_THAT(qf::pendingActions,
                ElementsAre(qf::EffectAction{3, 1, 0}, qf::EffectAction{4, 1, 0},
                            qf::EffectAction{3, 2, 0}, qf::EffectAction{3, 1, 7}));
}

TEST(NativeActionTest, OnlyTheAssetCodesAreNative) {
    std::vector<uint32_t> native;
    // Only codes 0 to 40 are scanned; within them exactly 6, 7, 9 and 10 must count as native.
    for (uint32_t code = 0; code <= 40; ++code) {
        if (qf::isNativeAction(code)) native.push_back(code);
    }
    EXPECT_THAT(native, ElementsAre(6, 7, 9, 10));
}

class PerformEffectActionTest : public ModuleFixture {
protected:
    // Points the module's log at this test's folder so that log() can read what was written.
    PerformEffectActionTest() { qf::qaFolder = qa.path(); }
    std::vector<std::string> log() { return qftest::logMessages(qa.path()); }
    qftest::TempFolder qa;
};

TEST_F(PerformEffectActionTest, SendsScriptActionsInsideTheAuthoringGuard) {
    // Code 3 is not native, so the call goes to the script as effectAction with all three values,
    // inside the host's undo guard, and logs layer and code as "12/3". The nesting flag must be
    // down again afterwards.
    qf::performEffectAction(12, 3, 4);
    const auto calls = companion().callsOf("effectAction");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, nlohmann::json::parse("[12,3,4]"));
    EXPECT_TRUE(calls[0].hostUndoOwned);
    EXPECT_THAT(log(), ElementsAre("Native value action 12/3"));
    EXPECT_FALSE(qf::performingEffectAction);
}

// Both skips happen before any script call and each leaves its own log line, in the order they
// happened.
TEST_F(PerformEffectActionTest, SkipsDuringUndoRedoAndWhenNested) {
    qf::undoRedoSeen = true;
    qf::performEffectAction(12, 1, 0);
    qf::undoRedoSeen = false;

    // The inner call must return without touching the flag, since the outer action it interrupts
    // still runs.
    qf::performingEffectAction = true;  // as if called from inside a running action
    qf::performEffectAction(12, 1, 0);
    EXPECT_TRUE(qf::performingEffectAction) << "the outer action still runs";
    qf::performingEffectAction = false;

    EXPECT_THAT(companion().calls(), IsEmpty());
    EXPECT_THAT(log(), ElementsAre("Skipped native effect action during Undo/Redo",
                                   "Skipped nested native effect action"));
}

// Three ways to fail: scripting unavailable, the script throwing, and a native action failing.
// Each must surface as an exception, and the nesting flag must be cleared on every path.
TEST_F(PerformEffectActionTest, FailuresReachTheCallerAndClearTheFlag) {
    host().scriptingAvailable = false;
    try {
        qf::performEffectAction(12, 1, 0);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "After Effects is busy. Try the update again when it is idle.");
    }
    EXPECT_FALSE(qf::performingEffectAction);

    host().scriptingAvailable = true;
    companion().setThrow("effectAction", "layer is gone");
    EXPECT_THROW(qf::performEffectAction(12, 1, 0), std::runtime_error);
    EXPECT_FALSE(qf::performingEffectAction);

    // An asset action's error (here: the chosen model has no faces) reaches the caller too.
    simulator.showMainWindow();
    const auto model = qa.path() / "empty.obj";
    qf::test::writeFile(model, std::string("v 0 0 0\n"));
    // The dialog user types the path of a file with one vertex and no faces, so native code 6
    // fails with "Model has no triangles".
    sim::DialogUser user({sim::DialogStep::typePath(L"Import static model", model.wstring())});
    EXPECT_EQ(qftest::errorOf([] { qf::performEffectAction(12, 6, 0); }), "Model has no triangles");
    EXPECT_THAT(user.problems(), IsEmpty());
    EXPECT_FALSE(qf::performingEffectAction);
}

using EvaluatorTest = ModuleFixture;

// Only the exact text "Quillform.assetData();" is answered at once; the same text with a trailing
// space is handed to enqueueAuthoring unchanged.
TEST_F(EvaluatorTest, IdleEvaluatorRunsOnlyTheExactDataQueryDirectly) {
    companion().setReply("assetData", "A|k|p");
    EXPECT_EQ(qf::idleEvaluate("Quillform.assetData();"), "A|k|p");
    qf::idleEvaluate("Quillform.assetData(); ");
    const auto calls = companion().calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "assetData");
    EXPECT_EQ(calls[1].name, "enqueueAuthoring");
    EXPECT_EQ(calls[1].args, nlohmann::json::array({"Quillform.assetData(); "}));
}

TEST_F(EvaluatorTest, ActionEvaluatorReturnsTheScriptsValueFromInsideTheGuard) {
    companion().setReply("effectAsset", "stored");
    // The reply comes back as the call's value, and hostUndoOwned shows the script ran inside the
    // host's undo guard.
    EXPECT_EQ(qf::actionEvaluate("Quillform.effectAsset(1, 6, \"C:/m.obj\", [])"), "stored");
    EXPECT_TRUE(companion().callsOf("effectAsset").at(0).hostUndoOwned);
}

}  // namespace
