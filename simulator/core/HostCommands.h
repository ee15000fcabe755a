#pragma once
// The host's command and idle dispatch: what the host does when the user picks a command,
// and between events.
#include "simulator/core/HostState.h"

namespace sim {

// Built-in command ids of the simulated host ("Duplicate" and "Clear" are also what
// app.findMenuCommandId answers).
constexpr AEGP_Command kCommandUndo = 16;
constexpr AEGP_Command kCommandRedo = 2035;
constexpr AEGP_Command kCommandDuplicate = 2080;
constexpr AEGP_Command kCommandClear = 2004;

// Runs a command as the host does: every hook registered for it (or for all commands)
// first, then the host's own handling unless a hook marked it handled. A script's
// app.executeCommand comes here too. Returns true when the host performed the command.
bool dispatchCommand(HostState& host, AEGP_Command command);

// One idle call of every idle hook; returns the longest sleep the hooks left the host.
A_long runIdleHooks(HostState& host, A_long maxSleep);

}  // namespace sim
