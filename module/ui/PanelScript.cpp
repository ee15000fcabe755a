#include "ui/PanelScript.h"

namespace qf {

// The script protocol comes with the asset dialogs' quoting and decoding; until then the
// panel shows its controls as built and its buttons do nothing.
void refreshPanel(PanelState&) {}

void onPanelCommand(PanelState&, int) {}

}  // namespace qf
