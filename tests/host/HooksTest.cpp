// The command and idle hooks of the loaded module, driven by the simulated host.
#include <filesystem>
#include <fstream>
#include <functional>

#include "host/JsQuote.h"
#include "support/LoadedModuleFixture.h"

namespace {

using qftest::LoadedModuleFixture;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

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

// With nothing queued, the script hears from the drain at most every 701 ms. The module reads
// its clock somewhere inside the idle call that drains, so two drains' clock readings lie
// at most (end of the later call - start of the earlier call) apart, however slow the
// machine.
TEST_F(IdleHookTest, EmptyDrainsComeNoSoonerThan701MillisecondsApart) {
    struct IdleCall {
        uint64_t start, end;
    };
    std::vector<IdleCall> drainingCalls;
    const uint64_t stop = GetTickCount64() + 1800;
    while (GetTickCount64() < stop) {
        const size_t before = drains().size();
        const uint64_t start = GetTickCount64();
        simulator.idle();
        const uint64_t end = GetTickCount64();
        if (drains().size() > before) drainingCalls.push_back({start, end});
        Sleep(5);
    }
    ASSERT_GE(drainingCalls.size(), 2u);
    for (size_t i = 1; i < drainingCalls.size(); ++i) {
        EXPECT_GE(drainingCalls[i].end - drainingCalls[i - 1].start, 701u) << "drain " << i;
    }
}

// Without a QA folder the module writes no file anywhere, relative paths included, and
// serves no request.
TEST_F(IdleHookTest, OutsideQaModeNoFileIsWrittenAndNoRequestServed) {
    qftest::TempFolder folder;
    const qftest::CurrentFolder inside(folder.path());
    std::ofstream(folder / "request.jsx") << "'must not run'";
    simulator.idle();
    simulator.command(sim::kCommandUndo);  // the hook logs every command it sees
    simulator.idle();
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(files, ElementsAre("request.jsx"));
    EXPECT_EQ(host().faults.callCount("AEGP_GetPluginPaths"), 0);
    EXPECT_THAT(host().scriptRuns, Not(Contains(Field(&sim::ScriptRun::value, "must not run"))));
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

TEST_F(QaModeIdleHookTest, AFailedWrappedCommandIsLoggedNotShown) {
    simulator.idle();
    companion().setThrow("beginLayerCommand", "project is read-only");
    EXPECT_TRUE(simulator.command(sim::kCommandClear));
    companion().clearReplies();
    companion().setThrow("endLayerCommand", "could not close the group");
    EXPECT_FALSE(simulator.command(sim::kCommandDuplicate));
    EXPECT_THAT(host().reports, IsEmpty());
    EXPECT_THAT(log(), Contains(HasSubstr("Error: project is read-only (line ")));
    EXPECT_THAT(log(), Contains(HasSubstr("Error: could not close the group (line ")));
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

// Once the script has taken the command it may have run, so a failure then is swallowed:
// the host must not run the command a second time.
TEST_F(CommandHookTest, AFailureAfterTheScriptTookTheCommandIsSwallowedAndShown) {
    simulator.idle();
    companion().setThrow("endLayerCommand", "could not close the group");
    EXPECT_FALSE(simulator.command(sim::kCommandClear));
    EXPECT_THAT(host().performedCommands, ElementsAre(sim::kCommandClear)) << "run once, by the script";
    ASSERT_EQ(host().reports.size(), 1u);
    EXPECT_THAT(host().reports[0], HasSubstr("Error: could not close the group (line "));

    companion().clearReplies();
    host().scripts.onExecuteCommand = [](AEGP_Command) { throw std::runtime_error("host refused"); };
    EXPECT_FALSE(simulator.command(sim::kCommandDuplicate));
    ASSERT_EQ(host().reports.size(), 2u);
    EXPECT_THAT(host().reports[1], HasSubstr("host refused"));
}

// Before beginLayerCommand has answered "1" the script cannot have run the command: a
// failure then leaves the command to the host, so Duplicate and Delete still work when the
// companion script is missing or broken. The error is shown all the same.
using LayerCommandFailureTest = LoadedModuleFixture;

TEST_F(LayerCommandFailureTest, AFailureBeforeTheScriptTookTheCommandLeavesItToTheHost) {
    qftest::TempFolder folder;
    const std::filesystem::path script = folder / "Quillform.jsx";
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        std::string shown;
    };
    const Case cases[] = {
        {"script missing", [&] { std::filesystem::remove(script); }, "Quillform.jsx (line 1)"},
        {"script broken", [&] { std::ofstream(script) << "var Quillform = ;\n"; }, "SyntaxError"},
        {"guard refuses with an error",
         [&] { companion().setThrow("beginLayerCommand", "project is read-only"); },
         "Error: project is read-only (line "},
    };
    start(/*qaMode=*/false, sim::installModule(folder.path(), sim::builtModuleFile(), sim::standInScriptFile()));
    simulator.idle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::copy_file(sim::standInScriptFile(), script,
                                   std::filesystem::copy_options::overwrite_existing);
        companion().clearReplies();
        c.breakIt();
        host().reports.clear();
        host().performedCommands.clear();
        EXPECT_TRUE(simulator.command(sim::kCommandDuplicate));
        EXPECT_TRUE(simulator.command(sim::kCommandClear));
        EXPECT_THAT(host().performedCommands, ElementsAre(sim::kCommandDuplicate, sim::kCommandClear));
        ASSERT_EQ(host().reports.size(), 2u);
        EXPECT_THAT(host().reports[0], HasSubstr(c.shown));
    }
    // The guard is down again: the next Clear is wrapped as usual.
    std::filesystem::copy_file(sim::standInScriptFile(), script, std::filesystem::copy_options::overwrite_existing);
    companion().clearReplies();
    companion().clearCalls();
    EXPECT_FALSE(simulator.command(sim::kCommandClear));
    EXPECT_EQ(companion().callsOf("endLayerCommand").size(), 1u);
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

// An Undo that the script's own work causes while the drain waits for it belongs to the
// next drain, which must come at once and carry the flag.
TEST_F(CommandHookTest, AnUndoDuringTheDrainsScriptCallIsSentByTheNextDrain) {
    simulator.idle();
    companion().setReplyFunction("enqueueEffectActions",
                                 "function (list, undo) { if (undo) app.executeCommand(16); return ''; }");
    simulator.command(sim::kCommandUndo);
    simulator.idle();  // sends the flag; the script undoes once more meanwhile
    companion().clearReplies();
    simulator.idle();  // well within 701 ms of the last drain
    simulator.idle();
    EXPECT_THAT(drains(), ElementsAre("[[],false]", "[[],true]", "[[],true]"));
    EXPECT_THAT(host().performedCommands, ElementsAre(sim::kCommandUndo, sim::kCommandUndo));
}

int menuCommandQueries(const sim::HostState& host) {
    int asked = 0;
    for (const auto& run : host.scriptRuns) asked += run.script.find("findMenuCommandId(") != std::string::npos;
    return asked;
}

TEST_F(CommandHookTest, DiscoveryRunsOnceTheIdsAreKnown) {
    simulator.idle();
    simulator.idle();
    simulator.idle();
    EXPECT_EQ(menuCommandQueries(host()), 2) << "one query for Duplicate, one for Clear";
}

TEST_F(CommandHookTest, DiscoveryRepeatsUntilDuplicateIsKnown) {
    host().scripts.menuCommandIds.clear();  // the host answers 0 for both
    simulator.idle();
    simulator.idle();
    EXPECT_EQ(menuCommandQueries(host()), 4) << "Duplicate and Clear, on each idle call";
    EXPECT_TRUE(simulator.command(sim::kCommandDuplicate));
    EXPECT_THAT(companion().callsOf("beginLayerCommand"), IsEmpty());
}

}  // namespace
