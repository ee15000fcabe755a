/*
 * Two hooks that slow or stop a window thread, each installed when its object is built and removed
 * when it is destroyed. ProgressCreationHook watches every window about to be created and, for the
 * progress window's class only, records the sighting and then refuses the window or holds its
 * creating thread. ThreadFreeze blocks the window's thread inside each message it takes, on one
 * shared event, until it is released. Hook procedures are static, so their settings live in static
 * fields: a second live instance of either class would overwrite the first one's settings.
 */
#include "WindowHooks.h"

#include <cwchar>
#include <stdexcept>

#include "simulator/windows/ProgressWindowView.h"

namespace qftest {

std::atomic<bool> ProgressCreationHook::seen_{false};
ProgressCreationHook::Action ProgressCreationHook::action_ = ProgressCreationHook::Action::Hold;
DWORD ProgressCreationHook::holdMs_ = 0;

ProgressCreationHook::ProgressCreationHook(Action action, std::chrono::milliseconds hold) {
    seen_ = false;
    action_ = action;
    holdMs_ = static_cast<DWORD>(hold.count());
    // Thread id 0 installs the hook for every thread, so creation is caught on whichever thread
    // makes the window.
    hook_ = SetWindowsHookExW(WH_CBT, onCbt, GetModuleHandleW(nullptr), 0);
    if (hook_ == nullptr) throw std::runtime_error("cannot hook window creation");
}

ProgressCreationHook::~ProgressCreationHook() { UnhookWindowsHookEx(hook_); }

LRESULT CALLBACK ProgressCreationHook::onCbt(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        wchar_t name[64] = {};
        GetClassNameW(reinterpret_cast<HWND>(wParam), name, 64);
        if (std::wcscmp(name, sim::kProgressWindowClass) == 0) {
            seen_ = true;
            // A nonzero answer to HCBT_CREATEWND stops the creation, so the creating call fails.
            if (action_ == Action::Refuse) return 1;
            // Sleeping here delays the creating call on its own thread by holdMs_.
            Sleep(holdMs_);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

std::atomic<bool> ThreadFreeze::frozen_{false};
// One event for every freeze: a thread may still be waking from the last one.
HANDLE ThreadFreeze::released_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);

ThreadFreeze::ThreadFreeze(HWND window) {
    frozen_ = false;
    // The event is manual-reset and stays set after the last release, so it must be reset or this
    // freeze would not block at all.
    ResetEvent(released_);
    hook_ = SetWindowsHookExW(WH_GETMESSAGE, onGetMessage, nullptr,
                              GetWindowThreadProcessId(window, nullptr));
    if (hook_ == nullptr) throw std::runtime_error("cannot hook the window's thread");
}

ThreadFreeze::~ThreadFreeze() {
    // Releasing before unhooking wakes a thread still blocked inside the hook.
    release();
    UnhookWindowsHookEx(hook_);
}

void ThreadFreeze::release() { SetEvent(released_); }

LRESULT CALLBACK ThreadFreeze::onGetMessage(int code, WPARAM wParam, LPARAM lParam) {
    // PM_NOREMOVE peeks are let through; only a message the thread actually takes freezes it.
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        frozen_ = true;
        WaitForSingleObject(released_, 30000);
        frozen_ = false;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace qftest
