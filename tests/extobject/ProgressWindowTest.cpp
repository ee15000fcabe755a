// The allocation-progress window as the user sees it while a script drives it through the
// module's exports: its look and place, its figures, its states and the three ways to cancel.
#include "ProgressTestSupport.h"

namespace {

using qftest::BooleanResult;
using ::testing::Eq;

class ProgressWindowTest : public qftest::ProgressFixture {
protected:
    void TearDown() override {
        end();
        EXPECT_TRUE(sim::waitForNoProgressWindow()) << "the window outlived the test";
    }
};

TEST_F(ProgressWindowTest, OpensTopmostCentredOnTheMainWindowWithItsControls) {
    const qftest::ExportCall answer = begin(0, 0);
    ASSERT_EQ(answer.code, 0);
    EXPECT_THAT(answer.result, BooleanResult(true));

    const sim::ProgressWindowView view = shownWindow();
    EXPECT_EQ(view.title, L"Kivo Drift - Allocate objects");
    EXPECT_EQ(view.label, L"0 / 0 editable objects");
    EXPECT_EQ(view.barLow, 0);
    EXPECT_EQ(view.barHigh, 0);
    EXPECT_EQ(view.barPosition, 0);
    EXPECT_EQ(view.cancelText, L"Cancel");
    EXPECT_TRUE(view.cancelEnabled);
    EXPECT_TRUE(view.extendedStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(view.extendedStyle & WS_EX_TOOLWINDOW);
    EXPECT_EQ(view.style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(GetParent(view.window), nullptr);

    // The host's main window lies at (100, 100) with 1280 x 800.
    EXPECT_EQ(view.rect.left, (100 + 1380 - 434) / 2);
    EXPECT_EQ(view.rect.top, (100 + 900 - 174) / 2);
    EXPECT_EQ(view.rect.right - view.rect.left, 434);
    EXPECT_EQ(view.rect.bottom - view.rect.top, 174);
}

// The window opens over wherever the main window was when the idle hook last saw it; with
// no main window, or a minimised one, over a 1920 x 1080 screen. Halves truncate toward zero.
TEST_F(ProgressWindowTest, CentresOnTheMainWindowTheIdleHookLastPublished) {
    const struct {
        const char* name;
        bool withMainWindow;
        RECT mainRect;
        int show;
        POINT expected;
    } cases[] = {
        {"moved main window", true, {300, 200, 1100, 800}, SW_HIDE, {483, 413}},
        {"negative odd sums", true, {-901, -601, -300, -100}, SW_HIDE, {-817, -437}},
        {"no main window", false, {}, SW_HIDE, {743, 453}},
        {"minimised main window", true, {300, 200, 1100, 800}, SW_SHOWMINNOACTIVE, {743, 453}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND mainWindow = simulator.showMainWindow().handle();
        SetWindowPos(mainWindow, nullptr, c.mainRect.left, c.mainRect.top,
                     c.mainRect.right - c.mainRect.left, c.mainRect.bottom - c.mainRect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(mainWindow, c.show);
        host().mainWindow = c.withMainWindow ? mainWindow : nullptr;
        simulator.idle();

        ASSERT_EQ(begin(1, 2).code, 0);
        const sim::ProgressWindowView view = shownWindow();
        EXPECT_EQ(view.rect.left, c.expected.x);
        EXPECT_EQ(view.rect.top, c.expected.y);
        ASSERT_THAT(end().result, BooleanResult(true));
        ASSERT_TRUE(sim::waitForNoProgressWindow());
    }
}

TEST_F(ProgressWindowTest, UpdatesShowTheNewFiguresInLabelAndBar) {
    ASSERT_EQ(begin(0, 7).code, 0);
    EXPECT_EQ(shownWindow().barHigh, 7);

    const qftest::ExportCall answer = update(3, 7);
    ASSERT_EQ(answer.code, 0);
    EXPECT_THAT(answer.result, BooleanResult(true));
    sim::ProgressWindowView view = windowShowing(L"3 / 7 editable objects");
    EXPECT_EQ(view.label, L"3 / 7 editable objects");
    EXPECT_EQ(view.barPosition, 3);

    ASSERT_EQ(call("progressUpdate", {qftest::integer(40), qftest::number(4999.9)}).code, 0);
    view = windowShowing(L"40 / 4999 editable objects");
    EXPECT_EQ(view.barHigh, 4999);
    EXPECT_EQ(view.barPosition, 40);
}

TEST_F(ProgressWindowTest, BeginEndAndUpdateAnswerByTheWindowsState) {
    // No window yet.
    EXPECT_EQ(update(1, 2).code, 32);
    qftest::ExportCall answer = end();
    EXPECT_EQ(answer.code, 0);
    EXPECT_THAT(answer.result, BooleanResult(true));

    // A second begin leaves the open window as it was.
    ASSERT_EQ(begin(2, 9).code, 0);
    const sim::ProgressWindowView first = shownWindow();
    answer = begin(0, 1);
    EXPECT_EQ(answer.code, 32);
    EXPECT_EQ(answer.result.type, qftest::kUnwritten);
    const sim::ProgressWindowView after = sim::readProgressWindow(first.window);
    EXPECT_EQ(after.label, L"2 / 9 editable objects");
    EXPECT_EQ(after.barHigh, 9);
    EXPECT_EQ(sim::findOwnWindow(sim::kProgressWindowClass), first.window);

    // Ending twice: the first closes it, the second finds nothing to close.
    EXPECT_THAT(end().result, BooleanResult(true));
    EXPECT_FALSE(IsWindow(first.window)) << "end returns once the window is gone";
    EXPECT_THAT(end().result, BooleanResult(true));
    EXPECT_EQ(update(1, 2).code, 32);

    // The window can open again.
    ASSERT_EQ(begin(1, 1).code, 0);
    EXPECT_EQ(shownWindow().label, L"1 / 1 editable objects");
}

// Cancel, the close box and Escape all only cancel: the window stays, says it is stopping,
// disables its button, and the script's next update answers false until it ends the window.
TEST_F(ProgressWindowTest, TheButtonTheCloseBoxAndEscapeCancel) {
    const struct {
        const char* way;
        void (*act)(const sim::ProgressWindowView&);
    } ways[] = {
        {"Cancel button", [](const sim::ProgressWindowView& view) { sim::click(view.cancelButton); }},
        {"close box", [](const sim::ProgressWindowView& view) { sim::closeFromTitleBar(view.window); }},
        {"Escape", [](const sim::ProgressWindowView& view) { sim::pressKey(view.window, VK_ESCAPE); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        ASSERT_EQ(begin(2, 5).code, 0);
        EXPECT_THAT(update(3, 5).result, BooleanResult(true));
        const sim::ProgressWindowView before = windowShowing(L"3 / 5 editable objects");

        way.act(before);
        const sim::ProgressWindowView cancelled = windowShowing(L"Stopping after the current object...");
        EXPECT_EQ(cancelled.label, L"Stopping after the current object...");
        EXPECT_FALSE(cancelled.cancelEnabled);
        EXPECT_TRUE(IsWindowVisible(cancelled.window));

        const qftest::ExportCall answer = update(4, 5);
        EXPECT_EQ(answer.code, 0);
        EXPECT_THAT(answer.result, BooleanResult(false));
        EXPECT_TRUE(sim::waitUntil(
            [&] { return sim::readProgressWindow(cancelled.window).barPosition == 4; }, kWindowWait));
        EXPECT_EQ(sim::readProgressWindow(cancelled.window).label, L"Stopping after the current object...");

        EXPECT_THAT(end().result, BooleanResult(true));
        EXPECT_FALSE(IsWindow(cancelled.window));
    }

    // A new window starts uncancelled.
    ASSERT_EQ(begin(0, 5).code, 0);
    EXPECT_THAT(update(1, 5).result, BooleanResult(true));
    EXPECT_TRUE(windowShowing(L"1 / 5 editable objects").cancelEnabled);
}

}  // namespace
