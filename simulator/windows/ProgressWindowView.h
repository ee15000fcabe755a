#pragma once
// The module's allocation-progress window as a user sees it, read from the real window and
// its controls.
#include <windows.h>

#include <chrono>
#include <string>

namespace sim {

constexpr wchar_t kProgressWindowClass[] = L"Quillform.AllocationProgress";

struct ProgressWindowView {
    HWND window = nullptr;
    std::wstring title;
    RECT rect{};
    LONG style = 0;
    LONG extendedStyle = 0;
    std::wstring label;
    int barLow = 0;
    int barHigh = 0;
    int barPosition = 0;
    HWND cancelButton = nullptr;
    std::wstring cancelText;
    bool cancelEnabled = false;
};

// The progress window of this process, waiting up to `timeout` for it; null when none.
HWND waitForProgressWindow(std::chrono::milliseconds timeout = std::chrono::seconds(5));
// True once no progress window of this process is left, waiting up to `timeout`.
bool waitForNoProgressWindow(std::chrono::milliseconds timeout = std::chrono::seconds(5));

ProgressWindowView readProgressWindow(HWND window);

}  // namespace sim
