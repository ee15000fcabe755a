#pragma once
// Scrolling the panel's content inside its container. User-interface thread.
#include "ui/PanelState.h"

namespace qf {

// The scroll offset kept within the content for a container client area this high.
int clampPanelScroll(int offset, int clientHeight);

// Clamps the scroll offset, sets the container's vertical scroll bar and moves every
// control to its place in the scrolled content.
void layoutPanel(PanelState& state);

}  // namespace qf
