#pragma once
// Works the real windows of this process as a user would: finds them, reads their controls,
// clicks and types. Every wait is a bounded poll, never a fixed sleep.
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>

namespace sim {

// Polls `condition` until it holds or `timeout` has passed; true when it held.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
// The same for windows of this thread: their messages (painting among them) are handled
// between the polls.
bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// A visible top-level window of this process with the class name, or null.
HWND findOwnWindow(const wchar_t* className);
// The same, waiting up to `timeout` for it to appear; null when it did not.
HWND waitForOwnWindow(const wchar_t* className, std::chrono::milliseconds timeout);

// The `index`-th child (0 first) of `parent` with the class name, or null.
HWND childWindow(HWND parent, const wchar_t* className, int index = 0);

// A window's text, asked of its own thread (empty when that thread does not answer in time).
std::wstring windowText(HWND window);
// A message sent to another thread's window, given up after two seconds (then 0).
LRESULT sendWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A left click in the middle of `control`, through the system's mouse input.
void click(HWND control);
// A key pressed and released where the keyboard focus of the window's thread is, as the
// keyboard delivers it to that thread's message queue.
void pressKey(HWND window, WORD virtualKey);
// What the close box in the title bar asks of the window.
void closeFromTitleBar(HWND window);

}  // namespace sim
