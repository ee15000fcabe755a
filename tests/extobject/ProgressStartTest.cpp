// The progress window's start limit: a begin waits at most 3000 ms for the window, and a
// window that could not be made leaves nothing behind.
#include "ProgressTestSupport.h"
#include "WindowHooks.h"

namespace {

using qftest::BooleanResult;
using qftest::ProgressCreationHook;
using namespace std::chrono_literals;

class ProgressStartTest : public qftest::ProgressFixture {};

// The window comes up after 3500 ms: too late. The begin gives up, stops the thread it
// started and answers 32; the late window is closed as soon as it exists.
TEST_F(ProgressStartTest, AWindowNotUpWithin3000MillisecondsIsStoppedAndReported) {
    {
        ProgressCreationHook slow(ProgressCreationHook::Action::Hold, 3500ms);
        const auto start = std::chrono::steady_clock::now();
        const qftest::ExportCall answer = begin(0, 3);
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(answer.code, 32);
        EXPECT_EQ(answer.result.type, qftest::kUnwritten);
        EXPECT_TRUE(slow.sawWindow());
        EXPECT_GE(waited, 3000ms);
        EXPECT_EQ(sim::findOwnWindow(sim::kProgressWindowClass), nullptr);
    }
    // The stop saw the thread end, so the next begin starts afresh.
    ASSERT_EQ(begin(1, 3).code, 0);
    EXPECT_EQ(shownWindow().label, L"1 / 3 editable objects");
    EXPECT_THAT(end().result, BooleanResult(true));
}

TEST_F(ProgressStartTest, AWindowThatCannotBeMadeGives32AndNoThreadIsLeft) {
    {
        ProgressCreationHook refuse(ProgressCreationHook::Action::Refuse);
        EXPECT_EQ(begin(0, 3).code, 32);
        EXPECT_TRUE(refuse.sawWindow());
        EXPECT_EQ(update(1, 3).code, 32) << "no window is running";
    }
    ASSERT_EQ(begin(2, 3).code, 0);
    EXPECT_EQ(shownWindow().label, L"2 / 3 editable objects");
    EXPECT_THAT(end().result, BooleanResult(true));
}

}  // namespace
