#include "ui/PanelCommand.h"

namespace qf {

AEGP_Command panelCommandId = 0;

// The panel is not part of this build: with no command id, nothing reaches this.
A_Err togglePanel() { return 1; }

}  // namespace qf
