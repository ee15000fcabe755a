#pragma once
// Registration of a general plug-in's renderer and hooks.
#include "hostapi/artisan.h"
#include "hostapi/hooks.h"


// Every function: the host's user-interface thread, from the plug-in's entry point.
struct AEGP_RegisterSuite6 {
    A_Err (*AEGP_RegisterCommandHook)(AEGP_PluginID plugin, AEGP_HookPriority priority,
                                      AEGP_Command command, AEGP_CommandHook hook,
                                      AEGP_CommandRefcon refcon);
    A_Err (*AEGP_RegisterIdleHook)(AEGP_PluginID plugin, AEGP_IdleHook hook,
                                   AEGP_IdleRefcon refcon);
    // Registers a 3D renderer; the host copies the entry table.
    A_Err (*AEGP_RegisterArtisan)(A_Version api_version, A_Version artisan_version,
                                  AEGP_PluginID plugin, AEGP_GlobalRefcon global_refcon,
                                  const A_char* match_name, const A_char* artisan_name,
                                  const PR_ArtisanEntryPoints* entry_funcs);
};

template <>
struct SuiteTraits<AEGP_RegisterSuite6> {
    static constexpr const char* name = "AEGP Register Suite";
    static constexpr int32_t version = 6;
};
