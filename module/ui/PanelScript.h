#pragma once
// The panel's conversation with the companion script: filling the controls from the
// script's panel data, and turning each button into one script call. User-interface thread.
#include "ui/PanelState.h"

namespace qf {

// Fills the panel from Quillform.panelData(). Throws what the script call throws.
void refreshPanel(PanelState& state);

// Runs the button with this control id; other ids do nothing. Throws on failure; the
// caller shows the message on the status line.
void onPanelCommand(PanelState& state, int controlId);

}  // namespace qf
