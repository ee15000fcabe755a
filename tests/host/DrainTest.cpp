// The idle drain with actions queued by the module's own queue: the module's code linked
// into the test and started in process (the effects that queue actions in the DLL come
// with the effect commands).
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "AssetTestSupport.h"
#include "assets/PathText.h"
#include "extobject/HostMainWindow.h"
#include "actions/EffectActions.h"
#include "plugin/EntryPoint.h"
#include "host/ModuleGlobals.h"
#include "support/ModuleFixture.h"
#include "simulator/windows/DialogUser.h"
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
    ~DrainTest() override { SetEnvironmentVariableW(L"QUILLFORM_QA_DIR", nullptr); }
    std::vector<std::string> drains() {
        std::vector<std::string> out;
        for (const auto& call : companion().callsOf("enqueueEffectActions")) out.push_back(call.args.dump());
        return out;
    }
    qftest::TempFolder qa{L"qa"};
    qftest::TempFolder files{L"files"};
};

TEST_F(DrainTest, AssetActionsRunFirstAndAFailingOneIsShownWithoutLosingTheRest) {
    start(/*qaMode=*/false);
    const auto parent = files / "parent";
    std::filesystem::create_directories(parent);
    qf::test::writeFile(files / "clip.png",
                        qf::test::encodeImage(1, 1, qf::test::solidRgba(1, 1, 9, 9, 9)));
    qf::test::writeFile(files / "broken.png", std::string("not an image"));
    companion().setReply("assetData", "A|clip|" + qf::utf8Text(files / "clip.png"));
    qf::enqueueEffectAction(3, 2, 0);
    qf::enqueueEffectAction(3, 9, 0);
    qf::enqueueEffectAction(3, 7, 0);
    qf::enqueueEffectAction(3, 1, 7);
    sim::DialogUser user({
        sim::DialogStep::typePath(L"Collect Quillform project into a new folder", parent.wstring()),
        sim::DialogStep::typePath(L"Choose a material texture", (files / "broken.png").wstring()),
    });
    simulator.idle();
    EXPECT_THAT(user.problems(), IsEmpty());
    EXPECT_THAT(drains(), ElementsAre("[[[3,2,0],[3,1,7]],false]"));
    // The texture failed on its own; the collection before it went to the script's queue.
    EXPECT_THAT(host().reports, ElementsAre("Unsupported texture. Use PNG or JPEG: " +
                                            (files / "broken.png").string()));
    EXPECT_TRUE(qf::pendingActions.empty());
    EXPECT_THAT(companion().callsOf("collectApply"), IsEmpty());
    EXPECT_EQ(companion().runQueuedAuthoring(), 1);
    const auto applied = companion().callsOf("collectApply");
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].args[1], nlohmann::json::parse(R"([["clip","Assets/asset-1/clip.png"]])"));
}

// While the script receives the list, the asset action has already run (and shown that it
// failed).
TEST_F(DrainTest, AssetActionsRunBeforeTheScriptCall) {
    start(/*qaMode=*/false);
    std::vector<std::string> shownWhenTheScriptRan{"(the script never ran)"};
    host().scripts.onExecuteCommand = [&](AEGP_Command) { shownWhenTheScriptRan = host().reports; };
    companion().setReplyFunction("enqueueEffectActions", "function () { app.executeCommand(1); return ''; }");
    qf::test::writeFile(files / "broken.obj", std::string("v 0 0 0\n"));
    qf::enqueueEffectAction(3, 1, 0);
    qf::enqueueEffectAction(3, 10, 0);
    sim::DialogUser user(
        {sim::DialogStep::typePath(L"Relink model", (files / "broken.obj").wstring())});
    simulator.idle();
    EXPECT_THAT(user.problems(), IsEmpty());
    EXPECT_THAT(shownWhenTheScriptRan, ElementsAre("Model has no triangles"));
}

// Layer ids, codes and instance ids are 32-bit values the script reads as signed numbers.
TEST_F(DrainTest, RecordsAreSentAsSignedNumbers) {
    start(/*qaMode=*/false);
    qf::enqueueEffectAction(0x80000000u, 2, 0xFFFFFFFFu);
    qf::enqueueEffectAction(0x7FFFFFFFu, 0xFFFFFFFEu, 1);
    simulator.idle();
    EXPECT_THAT(drains(), ElementsAre("[[[-2147483648,2,-1],[2147483647,-2,1]],false]"));
}

TEST_F(DrainTest, TheIdleHookPublishesTheHostsMainWindow) {
    start(/*qaMode=*/false);
    EXPECT_EQ(qf::hostMainWindow(), static_cast<HWND>(host().mainWindow));
    ASSERT_NE(host().mainWindow, nullptr);
}

// Effect commands queue from the host's render threads while the user-interface thread
// drains: every record arrives exactly once.
TEST_F(DrainTest, RecordsQueuedFromManyThreadsDuringDrainsArriveOnce) {
    start(/*qaMode=*/false);
    constexpr uint32_t threads = 4, perThread = 2000;
    std::atomic<uint32_t> running{threads};
    std::vector<std::thread> queues;
    for (uint32_t t = 0; t < threads; ++t) {
        queues.emplace_back([t, &running] {
            for (uint32_t i = 0; i < perThread; ++i) qf::enqueueEffectAction(t * perThread + i + 1, 1, 0);
            --running;
        });
    }
    while (running > 0) simulator.idle();
    for (std::thread& queue : queues) queue.join();
    simulator.idle();

    std::vector<int> timesSent(threads * perThread + 1, 0);
    for (const auto& call : companion().callsOf("enqueueEffectActions")) {
        for (const auto& record : call.args.at(0)) ++timesSent.at(record.at(0).get<uint32_t>());
    }
    EXPECT_EQ(std::count(timesSent.begin() + 1, timesSent.end(), 1), threads * perThread);
}

// The queue is shared with other threads: queueing, the drain's take and Undo's clear each
// wait for its lock. Another thread holds the lock for a while; each change, made on the host's
// user-interface thread as the hooks are, must not return before that thread let go.
TEST_F(DrainTest, EveryChangeOfTheQueueWaitsForItsLock) {
    start(/*qaMode=*/false);
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"queue", [] { qf::enqueueEffectAction(9, 1, 0); }},
        {"drain", [this] { simulator.idle(); }},
        {"undo", [this] { simulator.command(sim::kCommandUndo); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> released{false};
        std::promise<void> locked;
        std::thread holder([&] {
            std::unique_lock held(qf::pendingActionsMutex);
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            released = true;
        });
        locked.get_future().wait();
        c.change();
        EXPECT_TRUE(released);
        holder.join();
    }
}

TEST_F(DrainTest, InQaModeAFailingAssetActionIsLoggedNotShown) {
    start(/*qaMode=*/true);
    qf::test::writeFile(files / "broken.obj", std::string("v 0 0 0\n"));
    qf::enqueueEffectAction(5, 6, 0);
    sim::DialogUser user(
        {sim::DialogStep::typePath(L"Import static model", (files / "broken.obj").wstring())});
    simulator.idle();
    EXPECT_THAT(user.problems(), IsEmpty());
    EXPECT_THAT(host().reports, IsEmpty());
    EXPECT_THAT(qftest::logMessages(qa.path()), ::testing::Contains("Model has no triangles"));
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
