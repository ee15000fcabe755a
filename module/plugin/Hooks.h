#pragma once
// The command and idle hooks registered at start-up. User-interface thread. Neither lets an
// exception out.
#include "hostapi/hooks.h"

namespace qf {

// The host's Undo and Redo command ids.
constexpr AEGP_Command kUndoCommand = 16;
constexpr AEGP_Command kRedoCommand = 2035;

// Undo and Redo drop the pending actions; Duplicate and Clear run inside the companion
// script's layer-command guard when the script agrees.
A_Err commandHook(AEGP_GlobalRefcon, AEGP_CommandRefcon, AEGP_Command command,
                  AEGP_HookPriority, A_Boolean alreadyHandled, A_Boolean* handled);

// The module's main loop: hands the pending actions to the script, runs the asset actions,
// learns the Duplicate and Clear command ids and serves the QA folder.
A_Err idle(AEGP_GlobalRefcon, AEGP_IdleRefcon, A_long* maxSleep);

}  // namespace qf
