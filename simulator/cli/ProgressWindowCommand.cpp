/*
 * Runs the "progress-window" command. It starts the built module in a Simulator that has a main
 * window, then drives the module's progress window through the companion script with begin, update
 * and end calls, printing the window's geometry and controls after the steps. Each step waits up
 * to kWindowWait for the window to reach the expected state, and any script call that does not
 * answer "true" ends the run with exit code 1.
 */
#include "ProgressWindowCommand.h"

#include <chrono>
#include <exception>
#include <filesystem>

#include "simulator/windows/ProgressWindowView.h"
#include "simulator/windows/Screenshot.h"
#include "simulator/facade/Simulator.h"
#include "simulator/common/TextEncoding.h"
#include "simulator/windows/WindowDriver.h"

namespace sim {

namespace {

constexpr auto kWindowWait = std::chrono::seconds(5);

void printWindow(const ProgressWindowView& view, std::ostream& out) {
    // Width and height are derived from the rectangle, and "topmost" is read from the extended
    // style.
    out << "window \"" << utf8Of(view.title) << "\" at " << view.rect.left << "," << view.rect.top
        << ", " << view.rect.right - view.rect.left << " x " << view.rect.bottom - view.rect.top
        << ((view.extendedStyle & WS_EX_TOPMOST) ? ", topmost" : "") << "\n"
        << "  label \"" << utf8Of(view.label) << "\", bar " << view.barPosition << " in "
        << view.barLow << ".." << view.barHigh << ", \"" << utf8Of(view.cancelText) << "\" "
        << (view.cancelEnabled ? "enabled" : "disabled") << "\n";
}

// Runs a script call and prints it with its answer.
std::string call(Simulator& simulator, const std::string& script, std::ostream& out) {
    const std::string answer = simulator.companion().run(script);
    out << script << " -> " << answer << "\n";
    return answer;
}

int showProgressWindow(const std::filesystem::path& screenshot, std::ostream& out) {
    Simulator simulator;
    // The main window is shown, and its rectangle taken, before the module is loaded, so the
    // window already exists during start-up; the printed rectangle lets the progress window's
    // position be compared against it.
    const RECT mainRect = [&] {
        RECT rect{};
        GetWindowRect(simulator.showMainWindow().handle(), &rect);
        return rect;
    }();
    simulator.load();
    if (simulator.startUp() != A_Err_NONE) {
        out << "the module did not start\n";
        return 1;
    }
    // One pass of the host's idle hooks after start-up, before any script call.
    simulator.idle();
    out << "host main window at " << mainRect.left << "," << mainRect.top << ", "
        << mainRect.right - mainRect.left << " x " << mainRect.bottom - mainRect.top << "\n";

    if (call(simulator, "Quillform.beginAllocationProgress(0, 12)", out) != "true") return 1;
    // The window is polled for rather than assumed, for up to kWindowWait after the begin call
    // with the range 0..12.
    const HWND window = waitForProgressWindow(kWindowWait);
    if (window == nullptr) {
        out << "no progress window appeared\n";
        return 1;
    }
    printWindow(readProgressWindow(window), out);

    if (call(simulator, "Quillform.updateAllocationProgress(5, 12)", out) != "true") return 1;
    // The result of waitUntil is ignored: the window is printed either way, so a bar that never
    // reached 5 shows up in the output.
    waitUntil([&] { return readProgressWindow(window).barPosition == 5; }, kWindowWait);
    printWindow(readProgressWindow(window), out);
    if (!screenshot.empty()) {
        saveScreenshot(window, screenshot);
        out << "screenshot saved to " << utf8Of(screenshot.native()) << "\n";
    }

    if (call(simulator, "Quillform.endAllocationProgress()", out) != "true") return 1;
    // The run succeeds only if the window is gone within kWindowWait after the end call.
    const bool closed = waitForNoProgressWindow(kWindowWait);
    out << (closed ? "window closed\n" : "the window is still open\n");
    return closed ? 0 : 1;
}

}  // namespace

int progressWindowCommand(const std::vector<std::wstring>& arguments, std::ostream& out) {
    // Takes zero or one argument, the one being the screenshot path.
    if (arguments.size() > 1) {
        out << "usage: qfsim progress-window [screenshot.png]\n";
        return 2;
    }
    try {
        return showProgressWindow(arguments.empty() ? std::filesystem::path()
                                                    : std::filesystem::path(arguments[0]),
                                  out);
    } catch (const std::exception& e) {
        out << "error: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace sim
