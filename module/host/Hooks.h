#pragma once
// The command and idle hooks registered at start-up. User-interface thread.
#include "hostapi/hooks.h"

namespace qf {

A_Err commandHook(AEGP_GlobalRefcon, AEGP_CommandRefcon, AEGP_Command command,
                  AEGP_HookPriority, A_Boolean alreadyHandled, A_Boolean* handled);

A_Err idle(AEGP_GlobalRefcon, AEGP_IdleRefcon, A_long* maxSleep);

}  // namespace qf
