/*
 * Runs the module's command and idle hooks from copies of their lists, recording each command
 * hook's answer and each command the host performed.
 */
#include "simulator/core/HostCommands.h"

#include "simulator/core/CallerScope.h"

namespace sim {

bool dispatchCommand(HostState& host, AEGP_Command command) {
    std::vector<CommandHookRegistration> hooks;
    {
        std::lock_guard lock(host.mutex);
        // Copied under the lock and called without it, so a hook that calls back into the host
        // does not run while host.mutex is held.
        hooks = host.commandHooks;
    }
    CallerScope caller("command " + std::to_string(command));
    A_Boolean handled = false;
    for (const CommandHookRegistration& hook : hooks) {
        if (hook.command != AEGP_Command_ALL && hook.command != command) continue;
        // Every matching hook runs, even after an earlier one set handled; each gets the flag as
        // left so far.
        const A_Err result = hook.hook(nullptr, hook.refcon, command, hook.priority, handled, &handled);
        std::lock_guard lock(host.mutex);
        host.commandHookResults.push_back({command, result, handled != 0});
    }
    if (handled) return false;
    std::lock_guard lock(host.mutex);
    host.performedCommands.push_back(command);
    return true;
}

A_long runIdleHooks(HostState& host, A_long maxSleep) {
    std::vector<IdleHookRegistration> hooks;
    {
        std::lock_guard lock(host.mutex);
        hooks = host.idleHooks;
    }
    CallerScope caller("idle");
    // Each hook sees the sleep the previous one left; the last value is returned.
    for (const IdleHookRegistration& hook : hooks) hook.hook(nullptr, hook.refcon, &maxSleep);
    return maxSleep;
}

}  // namespace sim
