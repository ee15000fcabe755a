/*
 * Drives a DialogUser's worker thread through its steps: for each step it polls this process's
 * visible top-level windows for one whose title matches exactly, answers it by typing into a box,
 * pressing a button or reading static text, and then waits for it to go. The window list taken at
 * construction (present_) marks what is left alone, and anything newer counts as the user's
 * business. On a failed step every newer window is closed. After the last step, newer windows are
 * recorded as unexpected and closed. seen_ and unexpected_ are written only on the worker thread;
 * problems() and finish() read them after joining it.
 */
#include "simulator/windows/DialogUser.h"

#include <algorithm>

#include "simulator/common/TextEncoding.h"

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

// Polling period shared by the wait for a window, the wait for it to close and the watch for
// unexpected windows.
constexpr auto kPollInterval = std::chrono::milliseconds(20);
// Upper bound for WM_SETTEXT; with SMTO_ABORTIFHUNG the call returns earlier if the receiving
// thread is judged hung.
constexpr UINT kSendTimeoutMs = 5000;
// closeEverything gives up after this many rounds of 100 ms each (about two seconds), even if new
// windows keep coming.
constexpr int kCloseRounds = 20;
// The file-name box: a combo box in the classic open-file dialog, an edit box in the
// shell's item dialog (the folder picker).
constexpr int kFileNameComboId = 1148;
constexpr int kFileNameEditId = 1152;

// The buffer gets one extra character for the terminator and is then cut to the count
// GetWindowTextW really copied, so a window with no text, or a failed call returning 0, gives an
// empty string.
std::wstring windowText(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

// Class names longer than 127 characters are cut, which does not affect the short names this file
// compares against.
std::wstring className(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

// The visible top-level windows of this process (other test programs share the display).
std::vector<HWND> visibleWindowsOfThisProcess() {
    std::vector<HWND> windows;
    // The callback always returns TRUE, so every top-level window is visited; the vector travels
    // to the captureless lambda through LPARAM.
    EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == GetCurrentProcessId() && IsWindowVisible(window)) {
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// The windows are scanned before the deadline is checked, so even a deadline already past gets one
// scan; the first match in enumeration order wins.
HWND waitForWindow(const std::wstring& title, Clock::time_point deadline) {
    for (;;) {
        for (HWND window : visibleWindowsOfThisProcess()) {
            if (windowText(window) == title) return window;
        }
        if (Clock::now() >= deadline) return nullptr;
        std::this_thread::sleep_for(kPollInterval);
    }
}

// A window that is destroyed, or only hidden, counts as closed.
bool waitUntilClosed(HWND window, Clock::time_point deadline) {
    while (IsWindow(window) && IsWindowVisible(window)) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

// The first control below `dialog` (at any depth) of the class whose id matches.
HWND findControl(HWND dialog, const wchar_t* wantedClass, int id) {
    struct Search {
        const wchar_t* wantedClass;
        int id;
        HWND found;
    } search{wantedClass, id, nullptr};
    // The search state reaches the captureless callback through LPARAM; found stays null when
    // nothing matches.
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM context) -> BOOL {
            auto* search = reinterpret_cast<Search*>(context);
            // Both the id and the class must match; EnumChildWindows also visits nested children,
            // so a box inside an inner pane is found.
            if (GetDlgCtrlID(child) != search->id || className(child) != search->wantedClass) {
                return TRUE;
            }
            search->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A message box's text: its static control that holds text (the icon's holds none).
std::wstring messageText(HWND dialog) {
    std::wstring found;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM context) -> BOOL {
            auto* found = reinterpret_cast<std::wstring*>(context);
            if (className(child) != L"Static") return TRUE;
            *found = windowText(child);
            // Returning found->empty() keeps the enumeration going past statics without text, such
            // as the icon, and stops at the first one with text; with none, the result is empty.
            return found->empty();
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The user presses the button as with the mouse; posted, since the press may open another
// modal window (a warning) that this thread has to see.
bool press(HWND dialog, int buttonId) {
    const HWND button = findControl(dialog, L"Button", buttonId);
    // True means only that the click was queued, not that the dialog handled it.
    return button != nullptr && PostMessageW(button, BM_CLICK, 0, 0) != 0;
}

bool typeInto(HWND box, const std::wstring& text) {
    DWORD_PTR ignored = 0;
    // Sent, not posted, so the text is already in the box before the OK press is posted; the
    // result is false on timeout or failure.
    return SendMessageTimeoutW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                               SMTO_ABORTIFHUNG, kSendTimeoutMs, &ignored) != 0;
}

// The visible windows of this process that were not on the screen when the user began.
std::vector<HWND> newWindows(const std::vector<HWND>& present) {
    std::vector<HWND> windows = visibleWindowsOfThisProcess();
    // Keeps only windows absent from the snapshot, compared by handle.
    std::erase_if(windows, [&](HWND window) {
        return std::find(present.begin(), present.end(), window) != present.end();
    });
    return windows;
}

// Gives up as a user would: closes whatever came up since the user began, topmost first.
void closeEverything(const std::vector<HWND>& present) {
    // Each round scans again, because closing one window may bring up another, such as a
    // confirmation; the loop ends as soon as a scan finds no new window.
    for (int round = 0; round < kCloseRounds; ++round) {
        const std::vector<HWND> windows = newWindows(present);
        if (windows.empty()) return;
        for (HWND window : windows) {
            // Disabled windows are skipped: a modal window above them has them blocked, so the
            // modal one closes first and the owner is reached in a later round once it is enabled
            // again.
            if (IsWindowEnabled(window)) PostMessageW(window, WM_CLOSE, 0, 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// Returns an empty string when the answer was given, otherwise what failed; seen.text is filled
// only by ReadAndConfirm.
std::string answer(HWND window, const DialogStep& step, SeenDialog& seen) {
    switch (step.kind) {
        case DialogStep::Kind::TypePath: {
            HWND box = findControl(window, L"ComboBoxEx32", kFileNameComboId);
            // The combo box of the classic dialog is tried first, then the edit box of the item
            // dialog.
            if (box == nullptr) box = findControl(window, L"Edit", kFileNameEditId);
            if (box == nullptr) return "no file-name box";
            if (!typeInto(box, step.path)) return "the file-name box took no text";
            return press(window, IDOK) ? "" : "no default button";
        }
        case DialogStep::Kind::Cancel:
            return press(window, IDCANCEL) ? "" : "no Cancel button";
        case DialogStep::Kind::ReadAndConfirm:
            seen.text = messageText(window);
            return press(window, IDOK) ? "" : "no OK button";
    }
    // Reached only for a Kind value outside the enumeration.
    return "unknown step";
}

}  // namespace

// present_ is declared before thread_, so the snapshot is complete before work() starts on the new
// thread.
DialogUser::DialogUser(std::vector<DialogStep> steps, std::chrono::milliseconds patience)
    : steps_(std::move(steps)),
      patience_(patience),
      present_(visibleWindowsOfThisProcess()),
      thread_([this] { work(); }) {}

DialogUser::~DialogUser() { finish(); }

// Calling it again is harmless, since the joined thread is no longer joinable; stopping_ only ends
// the final watch, so steps still in progress run until they finish or time out.
const std::vector<SeenDialog>& DialogUser::finish() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    return seen_;
}

// Example: with three steps where the second fails, seen_ holds two entries, the second gives its
// problem and the third is reported as not reached.
std::vector<std::string> DialogUser::problems() {
    finish();
    std::vector<std::string> problems;
    for (const SeenDialog& seen : seen_) {
        if (!seen.problem.empty()) problems.push_back(utf8Of(seen.title) + ": " + seen.problem);
    }
    for (size_t i = seen_.size(); i < steps_.size(); ++i) {
        problems.push_back(utf8Of(steps_[i].title) + ": not reached");
    }
    for (const std::wstring& title : unexpected_) {
        problems.push_back(utf8Of(title) + ": unexpected window");
    }
    return problems;
}

void DialogUser::work() {
    for (const DialogStep& step : steps_) {
        SeenDialog seen{step.title};
        const HWND window = waitForWindow(step.title, Clock::now() + patience_);
        if (window == nullptr) {
            seen.problem = "no such window appeared";
        } else {
            seen.owner = GetWindow(window, GW_OWNER);
            // Sampled once, when the window is found and before it is answered.
            seen.ownerDisabled = seen.owner != nullptr && !IsWindowEnabled(seen.owner);
            seen.problem = answer(window, step, seen);
            // The close is awaited only after a successful answer; a failed answer already carries
            // its own problem.
            if (seen.problem.empty() && !waitUntilClosed(window, Clock::now() + patience_)) {
                seen.problem = "the window stayed open after the answer";
            }
        }
        seen_.push_back(std::move(seen));
        if (!seen_.back().problem.empty()) {
            // Closing what came up lets the module's modal call return, so the host's thread is
            // not left blocked while the test goes on.
            closeEverything(present_);
            return;
        }
    }
    watchForUnexpectedWindows();
}

// Every window found in a scan is recorded by title before everything new is closed again.
void DialogUser::watchForUnexpectedWindows() {
    while (!stopping_) {
        for (HWND window : newWindows(present_)) {
            unexpected_.push_back(windowText(window));
            closeEverything(present_);
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace sim
