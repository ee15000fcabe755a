/*
 * Drives this process's top-level windows as a test needs: finds them by class name, locates child
 * controls, reads their text and sends clicks, keys and close requests. Waits poll a condition
 * every 10 ms until a deadline. pumpUntil also dispatches the calling thread's queued messages
 * before each check, so windows of the waiting thread keep painting and answering. Messages that
 * return a value go through sendWithTimeout, so a hung target yields 0 instead of blocking the
 * caller.
 */
#include "simulator/windows/WindowDriver.h"

#include <thread>

namespace sim {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);
constexpr UINT kAnswerTimeoutMs = 2000;

struct WindowSearch {
    const wchar_t* className;
    HWND found;
};

// Returning FALSE stops EnumWindows at the first visible window of this process with the class
// name.
BOOL CALLBACK matchOwnWindow(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<WindowSearch*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
        wcscmp(name, search.className) == 0) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// The condition is checked before the deadline, so a zero timeout still checks once.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    return waitUntil(
        [&] {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            return condition();
        },
        timeout);
}

HWND findOwnWindow(const wchar_t* className) {
    WindowSearch search{className, nullptr};
    EnumWindows(matchOwnWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND waitForOwnWindow(const wchar_t* className, std::chrono::milliseconds timeout) {
    HWND window = nullptr;
    // The assignment keeps the last handle found, which is null if the deadline passed first.
    waitUntil([&] { return (window = findOwnWindow(className)) != nullptr; }, timeout);
    return window;
}

HWND childWindow(HWND parent, const wchar_t* className, int index) {
    HWND child = nullptr;
    // Each FindWindowExW call searches after the previous match, so index 2 takes three calls, and
    // a negative index yields null.
    for (int i = 0; i <= index; ++i) {
        child = FindWindowExW(parent, child, className, nullptr);
        if (child == nullptr) return nullptr;
    }
    return child;
}

LRESULT sendWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kAnswerTimeoutMs,
                             &answer)) {
        return 0;
    }
    return static_cast<LRESULT>(answer);
}

std::wstring windowText(HWND window) {
    wchar_t text[512] = {};
    sendWithTimeout(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    return text;
}

void click(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    const int x = (rect.left + rect.right) / 2;
    const int y = (rect.top + rect.bottom) / 2;
    // Absolute coordinates span 0 to 65535 over the virtual screen. With a 1920-pixel width, x =
    // 960 becomes 960 * 65535 / 1919 = 32784.
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1;
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1;
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = static_cast<LONG>(x * 65535LL / width);
        input.mi.dy = static_cast<LONG>(y * 65535LL / height);
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK | MOUSEEVENTF_MOVE;
    }
    inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    SendInput(3, inputs, sizeof(INPUT));
}

void pressKey(HWND window, WORD virtualKey) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    const HWND target = info.hwndFocus != nullptr ? info.hwndFocus : window;
    const UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    // The lParam carries a repeat count of 1 and the scan code in bits 16 to 23. The key-up also
    // sets bits 30 and 31, as a real release does.
    PostMessageW(target, WM_KEYDOWN, virtualKey, 1 | (scanCode << 16));
    PostMessageW(target, WM_KEYUP, virtualKey, 1 | (scanCode << 16) | (3u << 30));
}

void closeFromTitleBar(HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

}  // namespace sim
