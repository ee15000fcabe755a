#pragma once
// Messages to the user, the host's window, its script engine and its folders.
#include "hostapi/memory_suite.h"

using AEGP_GetPathTypes = A_long;
constexpr AEGP_GetPathTypes AEGP_GetPathTypes_USER_PLUGIN = 1;  // the user's plug-in folder


// Every function: the host's user-interface thread only.
struct AEGP_UtilitySuite13 {
    // Shows `info` to the user in a message box; returns when the user has closed it.
    A_Err (*AEGP_ReportInfo)(AEGP_PluginID plugin, const A_char* info);

    // Stores the host's main window (an HWND) in *main_window.
    A_Err (*AEGP_GetMainHWND)(void** main_window);

    // False while the host cannot run scripts (a modal state, a script already running).
    A_Err (*AEGP_IsScriptingAvailable)(A_Boolean* available);

    // Runs `script`. With platform_encoding false the text is UTF-8, otherwise it is in the
    // system's ANSI code page. The script's value comes back as 8-bit text in *result and an
    // uncaught exception's text in *error; the caller frees both handles. Either pointer may
    // be null when the caller doesn't want that text.
    A_Err (*AEGP_ExecuteScript)(AEGP_PluginID plugin, const A_char* script,
                                A_Boolean platform_encoding, AEGP_MemHandle* result,
                                AEGP_MemHandle* error);

    // A host folder as NUL-terminated UTF-16 text in a new handle the caller frees.
    A_Err (*AEGP_GetPluginPaths)(AEGP_PluginID plugin, AEGP_GetPathTypes path_type,
                                 AEGP_MemHandle* unicode_path);

    // Gives code outside the general plug-in (an effect) a plug-in id of its own, under
    // `plugin_name`, for the calls that take one.
    A_Err (*AEGP_RegisterWithAEGP)(AEGP_GlobalRefcon global_refcon, const A_char* plugin_name,
                                   AEGP_PluginID* plugin_id);
};

template <>
struct SuiteTraits<AEGP_UtilitySuite13> {
    static constexpr const char* name = "AEGP Utility Suite";
    static constexpr int32_t version = 13;
};
