/*
 * Records plugin registrations in the host state: command hooks, idle hooks and artisans, each
 * appended to its own list. Every append runs under the host mutex, and all three calls are
 * wrapped as UI-thread-only. Nothing is deduplicated, so registering twice adds two entries.
 */
#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"

namespace sim {

namespace {

A_Err registerCommandHook(AEGP_PluginID plugin, AEGP_HookPriority priority, AEGP_Command command,
                          AEGP_CommandHook hook, AEGP_CommandRefcon refcon) {
    HostState& host = currentHost();
    // The lists are shared host state, so they are only changed while the mutex is held.
    std::lock_guard lock(host.mutex);
    host.commandHooks.push_back({plugin, priority, command, hook, refcon});
    return A_Err_NONE;
}

A_Err registerIdleHook(AEGP_PluginID plugin, AEGP_IdleHook hook, AEGP_IdleRefcon refcon) {
    HostState& host = currentHost();
    std::lock_guard lock(host.mutex);
    host.idleHooks.push_back({plugin, hook, refcon});
    return A_Err_NONE;
}

A_Err registerArtisan(A_Version apiVersion, A_Version artisanVersion, AEGP_PluginID plugin,
                      AEGP_GlobalRefcon refcon, const A_char* matchName,
                      const A_char* artisanName, const PR_ArtisanEntryPoints* entries) {
    HostState& host = currentHost();
    std::lock_guard lock(host.mutex);
    // Null name strings are stored as empty strings, and null entry points as a value-initialised
    // struct. The entry points are copied, so the caller's struct need not outlive the call.
    host.artisans.push_back({apiVersion, artisanVersion, plugin, refcon, matchName ? matchName : "",
                             artisanName ? artisanName : "", entries ? *entries : PR_ArtisanEntryPoints{}});
    return A_Err_NONE;
}

const AEGP_RegisterSuite6 table{
    uiThread<"AEGP_RegisterCommandHook", registerCommandHook>,
    uiThread<"AEGP_RegisterIdleHook", registerIdleHook>,
    uiThread<"AEGP_RegisterArtisan", registerArtisan>,
};

}  // namespace

void installRegisterSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
