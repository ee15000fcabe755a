/*
 * Keeps the scroll offset within the content, keeps the scroll bar's range, page and position in
 * step with it, and moves every control by it.
 */
#include "ui/PanelLayout.h"

#include <algorithm>

namespace qf {

int clampPanelScroll(int offset, int clientHeight) {
    if (offset < 0) return 0;
    // Example: 1112 pixels of content in a 500-pixel client keep offsets within 0..612; a client
    // taller than the content allows only 0.
    return std::min(offset, std::max(0, kPanelContentHeight - clientHeight));
}

void layoutPanel(PanelState& state) {
    RECT client{};
    GetClientRect(state.window, &client);
    const int height = client.bottom - client.top;
    state.scrollOffset = clampPanelScroll(state.scrollOffset, height);

    SCROLLINFO bar{};
    bar.cbSize = sizeof(bar);
    bar.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    bar.nMin = 0;
    bar.nMax = kPanelContentHeight;
    // A client 0 or 1 pixel high, or a negative height, still gets a page of 1.
    bar.nPage = static_cast<UINT>(height < 2 ? 1 : height);
    bar.nPos = state.scrollOffset;
    SetScrollInfo(state.window, SB_VERT, &bar, TRUE);

    for (const PanelControlRecord& record : state.layout) {
        MoveWindow(record.control, record.x, record.y - state.scrollOffset, record.width,
                   record.height, TRUE);
    }
    InvalidateRect(state.window, nullptr, FALSE);
}

}  // namespace qf
