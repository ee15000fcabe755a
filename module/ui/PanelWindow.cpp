/*
 * Builds the panel inside the host's container window by subclassing it. createPanel allocates a
 * PanelState, stores its pointer as a window property, swaps in panelWindowProc, builds and lays
 * out the controls, and hands the state to the host as the panel refcon. panelWindowProc finds the
 * state through the property; it handles sizing, colours, scrolling and button commands, and
 * passes each message it does not consume to the previous procedure. The state lives as long as
 * the container: on WM_NCDESTROY the old procedure is restored and the brushes, font and state are
 * freed.
 */
#include "ui/PanelWindow.h"

#include <exception>
#include <memory>

#include "ui/PanelControls.h"
#include "ui/PanelFlyout.h"
#include "ui/PanelLayout.h"
#include "ui/PanelScript.h"
#include "ui/PanelSuite.h"

namespace qf {

namespace {

constexpr COLORREF kBackgroundColor = RGB(35, 35, 35);
constexpr COLORREF kFieldColor = RGB(49, 49, 49);
constexpr COLORREF kTextColor = RGB(225, 225, 225);
constexpr int kLineStep = 30;
constexpr int kPageStep = 240;
constexpr int kWheelStep = 60;  // per notch of 120

PanelState* panelStateOf(HWND window) {
    return static_cast<PanelState*>(GetPropW(window, kPanelProperty));
}

// The brushes, the font and the state itself.
void freePanelState(PanelState* state) {
    // Each handle is checked because its creation may have failed and left it null.
    if (state->font) DeleteObject(state->font);
    if (state->fieldBrush) DeleteObject(state->fieldBrush);
    if (state->backgroundBrush) DeleteObject(state->backgroundBrush);
    delete state;
}

std::unique_ptr<PanelState, void (*)(PanelState*)> newPanelState(HWND container) {
    // The custom deleter frees the GDI objects along with the state on any early return in
    // createPanel.
    std::unique_ptr<PanelState, void (*)(PanelState*)> state(new PanelState, freePanelState);
    state->window = container;
    state->backgroundBrush = CreateSolidBrush(kBackgroundColor);
    state->fieldBrush = CreateSolidBrush(kFieldColor);
    // A negative height asks GDI for a character height of 14 pixels rather than a cell height.
    state->font = CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0,
                              0, CLEARTYPE_QUALITY, 0, L"Segoe UI");
    return state;
}

// Gives the container back as the host made it: the controls built so far go, and the
// previous procedure returns with the property removed, so nothing can reach the state.
void detachPanel(PanelState& state) {
    for (const PanelControlRecord& record : state.layout) DestroyWindow(record.control);
    RemovePropW(state.window, kPanelProperty);
    SetWindowLongPtrW(state.window, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(state.previousWindowProc));
}

void onVerticalScroll(PanelState& state, int code) {
    switch (code) {
        // Line and page steps only move the offset; layoutPanel clamps it, so scrolling past
        // either end stops there.
        case SB_LINEUP: state.scrollOffset -= kLineStep; break;
        case SB_LINEDOWN: state.scrollOffset += kLineStep; break;
        case SB_PAGEUP: state.scrollOffset -= kPageStep; break;
        case SB_PAGEDOWN: state.scrollOffset += kPageStep; break;
        // During a thumb drag, the tracking position rather than nPos holds where the thumb is.
        case SB_THUMBTRACK: {
            SCROLLINFO bar{};
            bar.cbSize = sizeof(bar);
            bar.fMask = SIF_TRACKPOS;
            GetScrollInfo(state.window, SB_VERT, &bar);
            state.scrollOffset = bar.nTrackPos;
            break;
        }
        // Other codes, such as SB_THUMBPOSITION, lay the panel out again with the offset
        // unchanged.
        default: break;
    }
    layoutPanel(state);
}

LRESULT colorField(HDC context, HBRUSH brush, COLORREF background) {
    SetTextColor(context, kTextColor);
    SetBkColor(context, background);
    // The returned brush paints the control's background; it belongs to the state and is freed
    // with it.
    return reinterpret_cast<LRESULT>(brush);
}

}  // namespace

A_Err createPanel(AEGP_GlobalRefcon, AEGP_CreatePanelRefcon, AEGP_PlatformViewRef container,
                  AEGP_PanelH panel, AEGP_PanelFunctions1* functions,
                  AEGP_PanelRefcon* panelRefcon) {
    const HWND window = static_cast<HWND>(container);
    std::unique_ptr<PanelState, void (*)(PanelState*)> owned(nullptr, freePanelState);
    try {
        functions->SnapSizes = panelSnapSizes;
        functions->PopulateFlyout = panelFlyoutMenu;
        functions->DoFlyoutCommand = onPanelFlyoutCommand;
        // Allocation failure is caught here, before the container window has been changed in any
        // way.
        owned = newPanelState(window);
    } catch (...) {
        return 1;
    }

    PanelState& state = *owned;
    // The old procedure is saved and the property set before the procedure is swapped, so
    // panelWindowProc finds the state and a procedure to forward to from its first message.
    state.previousWindowProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    SetPropW(window, kPanelProperty, &state);
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(panelWindowProc));
    try {
        createPanelControls(state);
        layoutPanel(state);
    } catch (...) {
        // The container is given back unsubclassed, and `owned` still frees the state on this
        // return.
        detachPanel(state);
        return 1;
    }
    // From here the container owns the state: its WM_NCDESTROY frees it.
    owned.release();
    *panelRefcon = reinterpret_cast<AEGP_PanelRefcon>(&state);

    // A failure past this point returns 1, but the panel stays, since the state already belongs to
    // the container.
    try {
        auto panels = panelSuite<AEGP_WorkspacePanelSuite1>();
        checkPanelError(panels->AEGP_SetTitle(panel, kPanelTitle));
        try {
            // A failing first refresh only shows its message; the panel still opens.
            refreshPanel(state);
        } catch (const std::exception& e) {
            setPanelStatus(state, e.what());
        }
    } catch (...) {
        return 1;
    }
    return A_Err_NONE;
}

LRESULT CALLBACK panelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PanelState* state = panelStateOf(window);
    // Without the property, as after WM_NCDESTROY has removed it, messages go to the default
    // procedure.
    if (state == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    // Copied now because WM_NCDESTROY frees the state before the final forward.
    const WNDPROC previous = state->previousWindowProc;

    switch (message) {
        case WM_SIZE:
            // The message is then forwarded, so the host's own sizing still runs.
            layoutPanel(*state);
            break;
        case WM_ERASEBKGND: {
            RECT client{};
            GetClientRect(window, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, state->backgroundBrush);
            // Nonzero tells the system the background is erased, so the previous procedure's erase
            // does not paint over it.
            return 1;
        }
        case WM_COMMAND:
            // Only notification code 0, a button click or a menu command, runs an action; edit and
            // list notifications pass on.
            if (HIWORD(wParam) != 0) break;
            try {
                onPanelCommand(*state, LOWORD(wParam));
            } catch (const std::exception& e) {
                setPanelStatus(*state, e.what());
            } catch (...) {
                // Nothing else may unwind into the system's message dispatch.
            }
            return 0;
        case WM_VSCROLL:
            onVerticalScroll(*state, LOWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL:
            // Example: one notch up is +120, and 120 / 120 * 60 moves 60 pixels up; integer
            // division turns any delta under 120 into no movement.
            state->scrollOffset -= GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * kWheelStep;
            layoutPanel(*state);
            return 0;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            // Edit boxes and lists get the lighter field colour, while static texts get the panel
            // background.
            return colorField(reinterpret_cast<HDC>(wParam), state->fieldBrush, kFieldColor);
        case WM_CTLCOLORSTATIC:
            return colorField(reinterpret_cast<HDC>(wParam), state->backgroundBrush,
                              kBackgroundColor);
        case WM_NCDESTROY:
            // The property goes and the old procedure returns before the state is freed; the
            // message is then forwarded through the saved copy.
            RemovePropW(window, kPanelProperty);
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
            freePanelState(state);
            break;
        default:
            break;
    }
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

}  // namespace qf
