#pragma once
// Window hooks that make the progress window's thread slow or stuck, as a busy or hung
// system would, so that the module's time limits come into play.
#include <windows.h>

#include <atomic>
#include <chrono>

namespace qftest {

// Holds back (for `hold`) or refuses the making of the progress window on whichever
// thread of this process makes it, for the hook's lifetime.
class ProgressCreationHook {
public:
    enum class Action { Hold, Refuse };
    ProgressCreationHook(Action action, std::chrono::milliseconds hold = {});
    ~ProgressCreationHook();
    ProgressCreationHook(const ProgressCreationHook&) = delete;
    ProgressCreationHook& operator=(const ProgressCreationHook&) = delete;

    bool sawWindow() const { return seen_.load(); }

private:
    static LRESULT CALLBACK onCbt(int code, WPARAM wParam, LPARAM lParam);
    static std::atomic<bool> seen_;
    static Action action_;
    static DWORD holdMs_;
    HHOOK hook_;
};

// Stops the thread of `window` in the next message it takes, until released (or at most
// 30 seconds): a window thread that no longer answers.
class ThreadFreeze {
public:
    explicit ThreadFreeze(HWND window);
    ~ThreadFreeze();  // releases the thread
    ThreadFreeze(const ThreadFreeze&) = delete;
    ThreadFreeze& operator=(const ThreadFreeze&) = delete;

    void release();
    bool frozen() const { return frozen_.load(); }

private:
    static LRESULT CALLBACK onGetMessage(int code, WPARAM wParam, LPARAM lParam);
    static std::atomic<bool> frozen_;
    static HANDLE released_;
    HHOOK hook_;
};

}  // namespace qftest
