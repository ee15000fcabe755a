// The command and idle hooks of the loaded module, driven by the simulated host.
#include "host/JsQuote.h"
#include "support/LoadedModuleFixture.h"

namespace {

using qftest::LoadedModuleFixture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class IdleHookTest : public LoadedModuleFixture {
protected:
    void SetUp() override { start(); }
};

TEST_F(IdleHookTest, CapsTheSleepAndSendsTheExactDrainScript) {
    EXPECT_EQ(simulator.idle(100), 30);
    EXPECT_EQ(simulator.idle(12), 12);
    EXPECT_THAT(drains(), ElementsAre("[[],false]"));

    const std::u8string script = (sim::standInScriptFile()).u8string();
    std::string path(script.begin(), script.end());
    for (char& c : path) c = c == '\\' ? '/' : c;
    const std::string drain =
        "$.evalFile(new File(\"" + path + "\"));\nQuillform.enqueueEffectActions([],false);";
    ASSERT_FALSE(host().scriptRuns.empty());
    EXPECT_EQ(host().scriptRuns[0].script,
              "(function(){try{return eval(" + qf::jsQuote(drain) +
                  ");}catch(e){return '__QUILLFORM_ERROR__'+e.toString()+' (line '+e.line+')';}}());");
}

// With nothing queued, the script hears from the drain at most every 701 ms.
TEST_F(IdleHookTest, EmptyDrainsComeNoSoonerThan701MillisecondsApart) {
    const uint64_t end = GetTickCount64() + 1800;
    while (GetTickCount64() < end) {
        simulator.idle();
        Sleep(5);
    }
    std::vector<uint64_t> ticks;
    for (const auto& run : host().scriptRuns) {
        if (run.script.find("enqueueEffectActions") != std::string::npos) ticks.push_back(run.tick);
    }
    ASSERT_GE(ticks.size(), 2u);
    // The host sees each call a moment after the module read its clock: one tick of slack.
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i] - ticks[i - 1], 700u);
}

TEST_F(IdleHookTest, WaitsWhileTheHostIsBusy) {
    host().renderQueueState = AEGP_RenderQueueState_RENDERING;
    simulator.idle();
    host().renderQueueState = AEGP_RenderQueueState_STOPPED;
    host().scriptingAvailable = false;
    simulator.idle();
    host().scriptingAvailable = true;
    simulator.showMainWindow().setEnabled(false);
    simulator.idle();
    EXPECT_THAT(host().scriptRuns, IsEmpty());

    simulator.showMainWindow().setEnabled(true);
    host().faults.failCall("AEGP_GetRenderQueueState", 1, 4);
    simulator.idle();  // a failing check is silent
    EXPECT_THAT(host().scriptRuns, IsEmpty());
    simulator.idle();
    EXPECT_THAT(drains(), ElementsAre("[[],false]"));
}

class QaModeIdleHookTest : public LoadedModuleFixture {
protected:
    void SetUp() override { start(/*qaMode=*/true); }
};

TEST_F(QaModeIdleHookTest, AnActionErrorReplyIsLoggedAndShownEvenInQaMode) {
    struct Case {
        std::string reply;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"__ACTION_ERROR__Layer 3 is locked.", {"Layer 3 is locked."}},
        {"__ACTION_ERROR__", {""}},
        {"ok __ACTION_ERROR__ later", {}},
    };
    simulator.idle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        companion().setReply("enqueueEffectActions", c.reply);
        host().reports.clear();
        simulator.command(sim::kCommandUndo);  // makes the next idle call drain at once
        simulator.idle();
        EXPECT_EQ(host().reports, c.shown);
        if (!c.shown.empty()) EXPECT_EQ(log().back(), c.shown[0]);
    }
}

class CommandHookTest : public LoadedModuleFixture {
protected:
    void SetUp() override { start(); }
    std::vector<std::string> layerCommandCalls() {
        std::vector<std::string> out;
        for (const auto& call : companion().calls()) {
            if (call.name == "beginLayerCommand" || call.name == "endLayerCommand") {
                out.push_back(call.name + call.args.dump());
            }
        }
        return out;
    }
};

TEST_F(CommandHookTest, DuplicateBeforeTheIdsAreLearnedIsLeftToTheHost) {
    EXPECT_TRUE(simulator.command(sim::kCommandDuplicate));
    EXPECT_THAT(companion().calls(), IsEmpty());
}

TEST_F(CommandHookTest, DuplicateRunsInsideTheScriptsGuardOnce) {
    simulator.idle();  // learns the ids
    EXPECT_FALSE(simulator.command(sim::kCommandDuplicate)) << "the script ran it; the host must not";
    EXPECT_THAT(host().performedCommands, ElementsAre(sim::kCommandDuplicate));
    EXPECT_THAT(layerCommandCalls(), ElementsAre("beginLayerCommand[\"Duplicate\"]", "endLayerCommand[]"));
    // The nested notification of the command the wrapper ran was passed straight through.
    ASSERT_EQ(host().commandHookResults.size(), 2u);
    EXPECT_EQ(host().commandHookResults[0].handled, false);
    EXPECT_EQ(host().commandHookResults[1].handled, true);
}

TEST_F(CommandHookTest, ClearIsWrappedAsDelete) {
    simulator.idle();
    EXPECT_FALSE(simulator.command(sim::kCommandClear));
    EXPECT_THAT(layerCommandCalls(), ElementsAre("beginLayerCommand[\"Delete\"]", "endLayerCommand[]"));
}

TEST_F(CommandHookTest, OnlyTheExactReplyOneMarksTheCommandHandled) {
    simulator.idle();
    for (const char* reply : {"0", "1 ", "", "11"}) {
        SCOPED_TRACE(reply);
        host().faults.replaceReply("AEGP_ExecuteScript", 1, reply);
        EXPECT_TRUE(simulator.command(sim::kCommandDuplicate));
    }
    companion().clearCalls();
    companion().setReply("beginLayerCommand", "0");
    EXPECT_TRUE(simulator.command(sim::kCommandDuplicate));
    EXPECT_THAT(companion().callsOf("endLayerCommand"), IsEmpty()) << "declined before running";
}

TEST_F(CommandHookTest, AFailedWrappedCommandIsSwallowedAndShown) {
    simulator.idle();
    companion().setThrow("beginLayerCommand", "project is read-only");
    EXPECT_FALSE(simulator.command(sim::kCommandClear));
    EXPECT_THAT(host().performedCommands, IsEmpty());
    ASSERT_EQ(host().reports.size(), 1u);
    EXPECT_THAT(host().reports[0], HasSubstr("Error: project is read-only (line "));
    // The guard is down again: the next Clear is wrapped as usual.
    companion().clearReplies();
    EXPECT_FALSE(simulator.command(sim::kCommandClear));
    EXPECT_THAT(host().performedCommands, ElementsAre(sim::kCommandClear));
}

TEST_F(CommandHookTest, UndoIsPerformedByTheHostAndTheNextIdleSendsTheFlagAtOnce) {
    simulator.idle();
    EXPECT_TRUE(simulator.command(sim::kCommandUndo));
    simulator.idle();  // well within 701 ms of the last drain
    EXPECT_TRUE(simulator.command(sim::kCommandRedo));
    simulator.idle();
    EXPECT_THAT(drains(), ElementsAre("[[],false]", "[[],true]", "[[],true]"));
    EXPECT_THAT(host().performedCommands, ElementsAre(sim::kCommandUndo, sim::kCommandRedo));
}

TEST_F(CommandHookTest, DiscoveryRepeatsUntilDuplicateIsKnown) {
    host().scripts.menuCommandIds.clear();  // the host answers 0 for both
    simulator.idle();
    simulator.idle();
    int asked = 0;
    for (const auto& run : host().scriptRuns) asked += run.script.find("findMenuCommandId('Duplicate')") != std::string::npos;
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(simulator.command(sim::kCommandDuplicate));
    EXPECT_THAT(companion().callsOf("beginLayerCommand"), IsEmpty());
}

}  // namespace
