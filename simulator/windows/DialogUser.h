#pragma once
// A user at the simulated host's screen, answering the windows the module shows as a person
// would: find the window by its title, type a path into its file-name box and press its
// default button, press Cancel, or read a message box and press OK. The user works on a
// thread of its own while the module's modal dialog runs on the host's thread.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace sim {

struct DialogStep {
    enum class Kind { TypePath, Cancel, ReadAndConfirm };
    Kind kind;
    std::wstring title;  // the window's exact title
    std::wstring path;   // what TypePath types

    static DialogStep typePath(std::wstring title, std::wstring path) {
        return {Kind::TypePath, std::move(title), std::move(path)};
    }
    static DialogStep cancel(std::wstring title) { return {Kind::Cancel, std::move(title), {}}; }
    static DialogStep readAndConfirm(std::wstring title) {
        return {Kind::ReadAndConfirm, std::move(title), {}};
    }
};

// What the user saw of one step's window.
struct SeenDialog {
    std::wstring title;
    HWND owner = nullptr;         // the window's owner
    bool ownerDisabled = false;   // the owner was disabled while the window was up
    std::wstring text;            // a message box's text
    std::string problem;          // empty when the step went as planned
};

class DialogUser {
public:
    // Starts at once; each step waits at most `patience` for its window and for the window
    // to close after the answer. A step that fails ends the user's work: every window that
    // came up since the user began is then closed, so that the module's call returns. After
    // the last step the user goes on watching until finish(), and closes any window that
    // still comes up as an unexpected one. Windows already on the screen (the host's own,
    // an open panel) are left alone.
    explicit DialogUser(std::vector<DialogStep> steps,
                        std::chrono::milliseconds patience = std::chrono::seconds(30));
    ~DialogUser();
    DialogUser(const DialogUser&) = delete;
    DialogUser& operator=(const DialogUser&) = delete;

    // Ends the user's work (waiting for the steps still to come); one entry per step taken.
    const std::vector<SeenDialog>& finish();

    // The problems of all steps, a note for each step not reached and each unexpected window.
    std::vector<std::string> problems();

private:
    void work();
    void watchForUnexpectedWindows();

    std::vector<DialogStep> steps_;
    std::chrono::milliseconds patience_;
    std::vector<HWND> present_;  // on the screen when the user began
    std::vector<SeenDialog> seen_;
    std::vector<std::wstring> unexpected_;  // titles of windows that came after the steps
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace sim
