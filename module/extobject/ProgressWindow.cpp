/*
 * Runs the progress window on its own thread: registers a class and creates a topmost tool window
 * with a label, a bar and a Cancel button, then pumps messages until the window is destroyed. The
 * script's calls steer it only through the shared atomics and two posted messages: update redraws
 * from progressCurrent and progressTotal, and close destroys the window. Cancel, the close box and
 * Escape only set progressCancelled. Once the loop ends, the thread frees its font, brush and
 * class and gives back the module reference.
 */
#include "extobject/ProgressWindow.h"

#include <commctrl.h>

#include <string>

#include "extobject/HostMainWindow.h"
#include "extobject/ProgressState.h"

namespace qf {

namespace {

constexpr wchar_t kClassName[] = L"Quillform.AllocationProgress";
constexpr wchar_t kTitle[] = L"Kivo Drift - Allocate objects";
constexpr int kWidth = 434;
constexpr int kHeight = 174;
constexpr WPARAM kCancelButtonId = 1;
constexpr COLORREF kBackground = RGB(35, 35, 38);
constexpr COLORREF kText = RGB(220, 222, 225);
// With no usable main window the window centres on this rectangle: ((0 + 1920 - 434) / 2, (0 +
// 1080 - 174) / 2) puts its corner at (743, 453).
constexpr RECT kDefaultCentringRect{0, 0, 1920, 1080};

// Owned by the window thread.
HBRUSH progressBrush = nullptr;
// Made once per window in createControls and deleted after the message loop ends.
HFONT progressFont = nullptr;
HWND progressLabel = nullptr;
HWND progressBar = nullptr;
HWND progressCancelButton = nullptr;

void updateProgressText() {
    const int32_t current = progressCurrent.load();
    const int32_t total = progressTotal.load();
    // Once cancelled, the label stays on the stopping text whatever figures later updates bring.
    const std::wstring text =
        progressCancelled.load()
            ? std::wstring(L"Stopping after the current object...")
            : std::to_wstring(current) + L" / " + std::to_wstring(total) + L" editable objects";
    SetWindowTextW(progressLabel, text.c_str());
    // The range is set first, so the new position is taken against the new total.
    SendMessageW(progressBar, PBM_SETRANGE32, 0, total);
    SendMessageW(progressBar, PBM_SETPOS, static_cast<WPARAM>(current), 0);
}

// The user asked to stop: the script learns it from its next update; the window stays.
LRESULT cancel() {
    progressCancelled.store(true);
    // Disabling the button stops further presses; the close box and Escape still reach here, and
    // setting the flag again changes nothing.
    EnableWindow(progressCancelButton, FALSE);
    updateProgressText();
    return 0;
}

HWND createChild(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style,
                 int x, int y, int width, int height, HMENU id) {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                           parent, id, instance, nullptr);
}

void createControls(HWND window) {
    progressFont = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                               0, 0, L"Segoe UI");
    progressLabel = createChild(window, L"STATIC", L"Allocating editable objects...", 0, 24, 22,
                                370, 24, nullptr);
    progressBar = createChild(window, PROGRESS_CLASSW, L"", 0, 24, 58, 370, 14, nullptr);
    progressCancelButton = createChild(window, L"BUTTON", L"Cancel", WS_TABSTOP, 294, 94, 100, 30,
                                       reinterpret_cast<HMENU>(kCancelButtonId));
    SendMessageW(progressLabel, WM_SETFONT, reinterpret_cast<WPARAM>(progressFont), TRUE);
    SendMessageW(progressCancelButton, WM_SETFONT, reinterpret_cast<WPARAM>(progressFont), TRUE);
    updateProgressText();
}

LRESULT CALLBACK progressWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            createControls(window);
            return 0;
        // Quitting the loop here is what lets runProgressWindow clean up and the thread end.
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        // The close box does not destroy the window, it only cancels; the window lives on until a
        // stop posts the close message.
        case WM_CLOSE:
            return cancel();
        case WM_KEYDOWN:
            if (wParam != VK_ESCAPE) break;
            SendMessageW(window, WM_CLOSE, 0, 0);
            return 0;
        case WM_COMMAND:
            if (wParam == kCancelButtonId) return cancel();
            break;
        // Gives the label the dark background and light text; the returned brush paints the rest
        // of its area.
        case WM_CTLCOLORSTATIC: {
            const auto context = reinterpret_cast<HDC>(wParam);
            SetBkColor(context, kBackground);
            SetTextColor(context, kText);
            return reinterpret_cast<LRESULT>(progressBrush);
        }
        case kProgressUpdateMessage:
            updateProgressText();
            return 0;
        case kProgressCloseMessage:
            DestroyWindow(window);
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A minimised main window lies far off the screen; a window centred on it could never be
// seen or cancelled, so it counts as no main window.
RECT centringRect() {
    RECT rect = kDefaultCentringRect;
    const HWND mainWindow = hostMainWindow();
    if (mainWindow != nullptr && IsWindow(mainWindow) && !IsIconic(mainWindow)) {
        GetWindowRect(mainWindow, &rect);
    }
    return rect;
}

HWND createProgressWindow(HINSTANCE instance) {
    const RECT around = centringRect();
    return CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, kTitle,
                           WS_CAPTION | WS_SYSMENU, (around.left + around.right - kWidth) / 2,
                           (around.top + around.bottom - kHeight) / 2, kWidth, kHeight, nullptr,
                           nullptr, instance, nullptr);
}

// Escape anywhere in the window cancels, whichever control has the focus.
void runMessageLoop(HWND window) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
            SendMessageW(window, WM_CLOSE, 0, 0);
            continue;
        }
        // IsDialogMessageW handles Tab and the button's keys; messages it does not take are
        // dispatched normally.
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

DWORD runProgressWindow(HINSTANCE instance) {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    progressBrush = CreateSolidBrush(kBackground);

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = progressWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = progressBrush;
    windowClass.lpszClassName = kClassName;
    // A class still registered from before is reused; any other failure still sets the event, so
    // the waiting begin call stops waiting, and returns without a window.
    if (RegisterClassW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        SetEvent(progressStartedEvent);
        DeleteObject(progressBrush);
        progressBrush = nullptr;
        return 1;
    }

    const HWND window = createProgressWindow(instance);
    // Stored even when null, so a begin that sees the event set can tell a failed window from a
    // made one.
    progressWindow.store(window);
    if (window != nullptr) {
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        SetEvent(progressStartedEvent);
        // A stop that came while the window was being made found no window to post to.
        if (progressStopRequested.load()) PostMessageW(window, kProgressCloseMessage, 0, 0);
        runMessageLoop(window);
    } else {
        SetEvent(progressStartedEvent);
    }

    progressWindow.store(nullptr);
    if (progressFont != nullptr) DeleteObject(progressFont);
    progressFont = nullptr;
    DeleteObject(progressBrush);
    progressBrush = nullptr;
    // Unregistering lets the next thread register the class again with its own new brush.
    UnregisterClassW(kClassName, instance);
    return 0;
}

}  // namespace

DWORD WINAPI progressThreadMain(void* pinnedModule) {
    const auto module = static_cast<HMODULE>(pinnedModule);
    // runProgressWindow's result becomes the thread's exit code, and the module reference goes
    // back only after all window code has run.
    FreeLibraryAndExitThread(module, runProgressWindow(module));
}

}  // namespace qf
