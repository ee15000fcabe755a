/*
 * Builds the windows for one panel and passes user actions on to those windows and to the
 * plug-in's function table. A floating panel gets a tool-window frame owned by the main window,
 * with the container as its only child. A docked panel puts the container straight into the main
 * window, whose handle then stands as frame_. create() must come first: the plug-in fills
 * functions_ and refcon_ only in its create hook, and snapSizes, flyoutMenu and chooseFlyoutItem
 * call through them. A frame's close reaches the host's PanelHost through currentHost(), which
 * deletes this object and so destroys the windows.
 */
#include "simulator/windows/PanelContainer.h"

#include <stdexcept>

#include "simulator/core/HostState.h"
#include "simulator/windows/PanelHost.h"
#include "simulator/common/TextEncoding.h"

namespace sim {

namespace {

constexpr wchar_t kFrameClass[] = L"QuillformSimulatorPanelFrame";
constexpr wchar_t kContainerClass[] = L"QuillformSimulatorPanelContainer";
// Left of the screen, away from where windows centred on the main window come up.
constexpr POINT kFloatingFramePosition{40, 60};

// A floating panel's window: the container fills its client area, and closing it closes
// the panel as the host's Window menu would.
LRESULT CALLBACK frameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            // The container is the frame's first child; LOWORD and HIWORD of lParam are the new
            // client width and height.
            if (HWND container = GetWindow(frame, GW_CHILD)) {
                MoveWindow(container, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            }
            return 0;
        case WM_CLOSE:
            // DefWindowProcW is not called, so the frame is not destroyed here but by the
            // PanelContainer's destructor that closeFrame triggers.
            currentHost().panels.closeFrame(frame);
            return 0;
        default:
            return DefWindowProcW(frame, message, wParam, lParam);
    }
}

void registerClassesOnce() {
    // Both classes are registered together, once; if the frame's class fails, the container's is
    // not tried, and the cached false makes every later construction throw.
    static const bool registered = [] {
        WNDCLASSW frame{};
        frame.lpfnWndProc = frameProc;
        frame.hInstance = GetModuleHandleW(nullptr);
        frame.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        frame.lpszClassName = kFrameClass;
        WNDCLASSW container{};
        container.lpfnWndProc = DefWindowProcW;
        container.hInstance = GetModuleHandleW(nullptr);
        container.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        container.hbrBackground = static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH));
        container.lpszClassName = kContainerClass;
        return RegisterClassW(&frame) != 0 && RegisterClassW(&container) != 0;
    }();
    if (!registered) throw std::runtime_error("cannot register the panel windows' classes");
}

// AdjustWindowRectEx adds the borders and caption implied by the styles, so an outer size made
// from it leaves exactly the wanted client area for the container.
SIZE outerSize(SIZE client, DWORD style, DWORD exStyle) {
    RECT rect{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

constexpr DWORD kFrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// A tool window gets a small caption and no taskbar button.
constexpr DWORD kFrameExStyle = WS_EX_TOOLWINDOW;
constexpr DWORD kContainerStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;

}  // namespace

PanelContainer::PanelContainer(const PanelHookRegistration& registration,
                               PanelPlacement placement, HWND mainWindow, SIZE clientSize)
    : registration_(registration), placement_(placement) {
    registerClassesOnce();
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (placement == PanelPlacement::Floating) {
        const SIZE outer = outerSize(clientSize, kFrameStyle, kFrameExStyle);
        frame_ = CreateWindowExW(kFrameExStyle, kFrameClass, L"", kFrameStyle,
                                 kFloatingFramePosition.x, kFloatingFramePosition.y, outer.cx,
                                 outer.cy, mainWindow, nullptr, instance, nullptr);
        if (frame_ == nullptr) throw std::runtime_error("cannot create a floating panel window");
        container_ = CreateWindowExW(0, kContainerClass, L"", kContainerStyle, 0, 0, clientSize.cx,
                                     clientSize.cy, frame_, nullptr, instance, nullptr);
    } else {
        if (mainWindow == nullptr) throw std::logic_error("a docked panel needs the main window");
        frame_ = mainWindow;
        container_ = CreateWindowExW(0, kContainerClass, L"", kContainerStyle, 0, 0, clientSize.cx,
                                     clientSize.cy, mainWindow, nullptr, instance, nullptr);
    }
    if (container_ == nullptr) {
        // Only a floating frame is destroyed; in the docked case frame_ is the main window, which
        // this object does not own.
        if (placement == PanelPlacement::Floating) DestroyWindow(frame_);
        throw std::runtime_error("cannot create a panel container");
    }
}

PanelContainer::~PanelContainer() {
    // Destroying a floating frame also destroys its child container; a docked panel destroys only
    // its container and leaves the main window.
    DestroyWindow(placement_ == PanelPlacement::Floating ? frame_ : container_);
}

A_Err PanelContainer::create() {
    // handle() is this object's address, so later calls from the plug-in carrying it can be
    // matched back to this panel; the hook writes functions_ and refcon_.
    const A_Err result = registration_.hook(nullptr, registration_.refcon, container_, handle(),
                                            &functions_, &refcon_);
    // Shown only when the hook succeeded; for a docked panel frame_ is the main window, which is
    // what gets shown.
    if (result == A_Err_NONE) ShowWindow(frame_, SW_SHOWNOACTIVATE);
    return result;
}

void PanelContainer::setTitle(std::string title) {
    title_ = std::move(title);
    // A docked panel's title is only stored; the main window's caption stays as it is.
    if (placement_ != PanelPlacement::Floating) return;
    SetWindowTextW(frame_, wideOf(title_).c_str());
}

void PanelContainer::resizeClient(int width, int height) {
    if (placement_ == PanelPlacement::Floating) {
        // Only the frame is resized; its WM_SIZE then fits the container to the new client area.
        const SIZE outer = outerSize({width, height}, kFrameStyle, kFrameExStyle);
        SetWindowPos(frame_, nullptr, 0, 0, outer.cx, outer.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        MoveWindow(container_, 0, 0, width, height, TRUE);
    }
}

void PanelContainer::scroll(int scrollBarCode) {
    // The scroll-bar code goes in the low word; the position word is 0.
    SendMessageW(container_, WM_VSCROLL, MAKEWPARAM(scrollBarCode, 0), 0);
}

void PanelContainer::turnWheel(int delta) {
    RECT area{};
    GetWindowRect(container_, &area);
    // WM_MOUSEWHEEL carries screen coordinates, which GetWindowRect gives, so no conversion is
    // needed; e.g. a rect from (40,90) to (384,710) gives the point (212,400).
    const POINT centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    SendMessageW(container_, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<SHORT>(delta)),
                 MAKELPARAM(centre.x, centre.y));
}

void PanelContainer::dragThumb(int pixels) {
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof(bar);
    if (!GetScrollBarInfo(container_, OBJID_VSCROLL, &bar)) {
        throw std::runtime_error("the panel has no vertical scroll bar");
    }
    // rcScrollBar is in screen coordinates and the thumb's top and bottom are offsets from its
    // top, so the grab point is the thumb's centre on screen, as WM_NCLBUTTONDOWN expects.
    const POINT grab{(bar.rcScrollBar.left + bar.rcScrollBar.right) / 2,
                     bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2};
    POINT release{grab.x, grab.y + pixels};
    // Mouse messages in the client area carry client coordinates, so only the release point is
    // converted.
    ScreenToClient(container_, &release);
    // The scroll bar's tracking loop reads the mouse from this thread's queue once it has
    // captured the mouse: the move and the release wait there for it.
    PostMessageW(container_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(release.x, release.y));
    PostMessageW(container_, WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
    // Sent last: the press starts the scroll bar's modal tracking, which takes the move and
    // release already queued and returns after the release; without them queued it would wait for
    // real mouse input.
    SendMessageW(container_, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(grab.x, grab.y));
}

std::vector<A_LPoint> PanelContainer::snapSizes() {
    A_long count = 0;
    // Two calls: the first with a null buffer asks only for the count, the second fills a buffer
    // of that size.
    functions_.SnapSizes(refcon_, nullptr, &count);
    std::vector<A_LPoint> sizes(count > 0 ? count : 0);
    if (sizes.empty()) return sizes;
    functions_.SnapSizes(refcon_, sizes.data(), &count);
    // The vector shrinks to the count the second call reports when that is smaller and never
    // grows; e.g. 4 reported first and 3 second gives 3 entries.
    sizes.resize(count > 0 && static_cast<size_t>(count) < sizes.size() ? count : sizes.size());
    return sizes;
}

std::vector<FlyoutItem> PanelContainer::flyoutMenu() {
    A_long count = 0;
    functions_.PopulateFlyout(refcon_, nullptr, &count);
    std::vector<AEGP_FlyoutMenuItem> items(count > 0 ? count : 0);
    if (items.empty()) return {};
    functions_.PopulateFlyout(refcon_, items.data(), &count);
    std::vector<FlyoutItem> out;
    for (const AEGP_FlyoutMenuItem& item : items) {
        // A null name becomes an empty string and any nonzero enabled value becomes true.
        out.push_back({item.indent, item.type, item.enabled != 0, item.command,
                       item.name ? item.name : ""});
    }
    return out;
}

A_Err PanelContainer::chooseFlyoutItem(AEGP_FlyoutMenuCmdID command) {
    // The plug-in's result is returned unchanged.
    return functions_.DoFlyoutCommand(refcon_, command);
}

}  // namespace sim
