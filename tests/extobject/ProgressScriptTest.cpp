// The progress window driven from script, as the companion script drives it: the host's
// script engine loads the module as an external-object library beside the script, calls
// its functions with tagged arguments, and terminates it when it is unloaded.
#include "ProgressTestSupport.h"
#include "WindowHooks.h"

namespace {

using namespace std::chrono_literals;

class ProgressScriptTest : public qftest::ProgressFixture {
protected:
    std::string run(const std::string& script) { return companion().run(script); }
    // The `number` of the script error a call raises, or "no error".
    std::string errorNumber(const std::string& call) {
        return run("(function(){try{" + call + ";return 'no error';}catch(e){return String(e.number);}}())");
    }
};

TEST_F(ProgressScriptTest, TheScriptBeginsUpdatesAndEndsTheWindow) {
    EXPECT_EQ(run("Quillform.beginAllocationProgress(0, 4)"), "true");
    EXPECT_EQ(shownWindow().label, L"0 / 4 editable objects");

    EXPECT_EQ(run("Quillform.updateAllocationProgress(2, 4)"), "true");
    EXPECT_EQ(windowShowing(L"2 / 4 editable objects").barPosition, 2);

    EXPECT_EQ(errorNumber("Quillform.beginAllocationProgress(0, 1)"), "32");
    EXPECT_EQ(errorNumber("Quillform.updateAllocationProgress(5, 4)"), "20");
    EXPECT_EQ(errorNumber("Quillform.updateAllocationProgress(1)"), "20");
    EXPECT_EQ(errorNumber("Quillform.endAllocationProgress(1)"), "20");

    sim::pressKey(shownWindow().window, VK_ESCAPE);
    windowShowing(L"Stopping after the current object...");
    EXPECT_EQ(run("Quillform.updateAllocationProgress(3, 4)"), "false");

    EXPECT_EQ(run("Quillform.endAllocationProgress()"), "true");
    EXPECT_EQ(sim::findOwnWindow(sim::kProgressWindowClass), nullptr);
    EXPECT_EQ(errorNumber("Quillform.updateAllocationProgress(1, 4)"), "32");
}

TEST_F(ProgressScriptTest, UnloadingTheLibraryClosesTheWindow) {
    EXPECT_EQ(run("Quillform.beginAllocationProgress(1, 2)"), "true");
    const HWND window = shownWindow().window;
    run("Quillform.unloadAllocationProgress()");
    EXPECT_FALSE(IsWindow(window));

    EXPECT_EQ(run("Quillform.beginAllocationProgress(0, 2)"), "true") << "loads it again";
    EXPECT_EQ(shownWindow().label, L"0 / 2 editable objects");
    run("Quillform.unloadAllocationProgress()");
}

TEST(ProgressHostEndTest, TheHostsEngineEndingClosesTheWindow) {
    HWND window = nullptr;
    {
        sim::Simulator simulator;
        simulator.load();
        ASSERT_EQ(simulator.startUp(), A_Err_NONE);
        simulator.idle();
        EXPECT_EQ(simulator.companion().run("Quillform.beginAllocationProgress(1, 2)"), "true");
        window = sim::waitForProgressWindow();
        ASSERT_NE(window, nullptr);
    }
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetModuleHandleW(L"Quillform.aex"), nullptr);
}

// A window thread that no longer answers: the end gives up after 5000 ms with false and
// keeps the thread, so no second window starts beside it. The module stays loaded while
// that thread runs, even once the host has unloaded it, and goes when the thread ends.
TEST(ProgressHungThreadTest, AStuckWindowThreadKeepsTheModuleUntilItEnds) {
    auto simulator = std::make_unique<sim::Simulator>();
    simulator->load();
    ASSERT_EQ(simulator->startUp(), A_Err_NONE);
    simulator->idle();
    ASSERT_EQ(simulator->companion().run("Quillform.beginAllocationProgress(1, 2)"), "true");
    const HWND window = sim::waitForProgressWindow();
    ASSERT_NE(window, nullptr);

    qftest::ThreadFreeze freeze(window);
    EXPECT_EQ(simulator->companion().run("Quillform.endAllocationProgress()"), "false");
    EXPECT_TRUE(freeze.frozen());
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(simulator->companion().run(
                  "(function(){try{Quillform.beginAllocationProgress(0,1);}catch(e){return e.number;}}())"),
              "32");

    simulator.reset();  // the engine's ESTerminate gives up too; both references are dropped
    EXPECT_NE(GetModuleHandleW(L"Quillform.aex"), nullptr);

    freeze.release();
    EXPECT_TRUE(sim::waitUntil([] { return GetModuleHandleW(L"Quillform.aex") == nullptr; }, 5s));
    EXPECT_FALSE(IsWindow(window));
}

}  // namespace
