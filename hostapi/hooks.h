#pragma once
// Callbacks a general plug-in registers with the host.
#include "hostapi/command_suite.h"

using AEGP_CommandRefcon = struct AEGP_CommandRefconOpaque*;
using AEGP_IdleRefcon = struct AEGP_IdleRefconOpaque*;

// When a command hook runs relative to the host's own handling of the command.
using AEGP_HookPriority = A_long;
constexpr AEGP_HookPriority AEGP_HP_BeforeAE = 1;

// User-interface thread. Called for every command the hook was registered for, before the
// host performs it. Setting *handled to true keeps the host from performing the command.
using AEGP_CommandHook = A_Err (*)(AEGP_GlobalRefcon plugin_refcon, AEGP_CommandRefcon refcon,
                                   AEGP_Command command, AEGP_HookPriority priority,
                                   A_Boolean already_handled, A_Boolean* handled);

// User-interface thread, between the host's own events. *max_sleep is the longest the host
// will wait before the next call, in milliseconds; a hook may lower it.
using AEGP_IdleHook = A_Err (*)(AEGP_GlobalRefcon plugin_refcon, AEGP_IdleRefcon refcon,
                                A_long* max_sleep);
