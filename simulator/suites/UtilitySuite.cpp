/*
 * Backs the utility suite, with each entry wrapped to run on the UI thread. Reports and plug-in
 * registrations are appended to shared host lists under the host mutex. Window and scripting
 * queries read host fields directly. Script runs go to the host's script engine unless a planned
 * failure or unavailable scripting answers first, and every run is logged with its outcome.
 * executeScript is wired through uiThreadAnswering, so it receives the planned failure as its
 * first argument.
 */
#include <windows.h>

#include "hostapi/utility_suite.h"
#include "simulator/core/HostCall.h"
#include "simulator/core/HostErrors.h"
#include "simulator/core/HostState.h"
#include "simulator/scripting/ScriptEngine.h"

namespace sim {

namespace {

A_Err reportInfo(AEGP_PluginID, const A_char* info) {
    HostState& host = currentHost();
    std::lock_guard lock(host.mutex);
    // A null info is recorded as an empty report. The lock is needed because reports is shared
    // host state.
    host.reports.emplace_back(info ? info : "");
    return A_Err_NONE;
}

A_Err getMainHWND(void** mainWindow) {
    HostState& host = currentHost();
    *mainWindow = host.mainWindow;
    return A_Err_NONE;
}

A_Err isScriptingAvailable(A_Boolean* available) {
    HostState& host = currentHost();
    *available = host.scriptingAvailable;
    return A_Err_NONE;
}

// Script text in the ANSI code page, as UTF-8 for the engine.
std::string ansiToUtf8(const std::string& text) {
    // Two passes each way: the first call asks for the length, and the second converts into a
    // buffer of that size. An empty script gives counts of 0 and so an empty result.
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(wideLength, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        wideLength);
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), length, nullptr,
                        nullptr);
    return utf8;
}

// Answers a planned failure itself: a failing run still hands back its error text.
A_Err executeScript(const FaultPlan::Failure& failure, AEGP_PluginID, const A_char* script,
                    A_Boolean platformEncoding, AEGP_MemHandle* result, AEGP_MemHandle* error) {
    HostState& host = currentHost();
    const std::string text = script ? script : "";
    // The tick count is taken before evaluation, so it records when the run began.
    ScriptRun run{text, A_Err_NONE, {}, {}, GetTickCount64()};
    // A planned failure wins even over unavailable scripting. With errorTextOnly and code
    // A_Err_NONE, the call still succeeds but hands back the planned message as error text.
    if (failure.code != A_Err_NONE || failure.errorTextOnly) {
        run.result = failure.code;
        run.error = failure.message;
    } else if (!host.scriptingAvailable) {
        run.result = kHostErrorScriptingUnavailable;
        run.error = "Scripting is not available now";
    } else {
        // With replaceReply, the engine still runs and its error text is kept, but the planned
        // message replaces the value.
        const ScriptEngine::Outcome outcome =
            host.scripts.evaluate(platformEncoding ? ansiToUtf8(text) : text);
        run.value = failure.replaceReply ? failure.message : outcome.value;
        run.error = outcome.error;
    }
    // Each text handle is made only when its out-pointer is given, so either can be skipped.
    if (result) *result = host.memory.allocateText("script result", run.value);
    if (error) *error = host.memory.allocateText("script error", run.error);
    {
        // The lock covers only the push onto the shared run list, not the evaluation.
        std::lock_guard lock(host.mutex);
        host.scriptRuns.push_back(run);
    }
    // An engine error alone leaves the result at A_Err_NONE; it reaches the caller only through
    // the error text.
    return run.result;
}

A_Err getPluginPaths(AEGP_PluginID, AEGP_GetPathTypes pathType, AEGP_MemHandle* path) {
    HostState& host = currentHost();
    // Only the user plug-in folder is answered; any other path type fails and leaves path
    // untouched.
    if (pathType != AEGP_GetPathTypes_USER_PLUGIN) return kHostErrorGeneric;
    *path = host.memory.allocateUtf16("plug-in path", host.userPluginFolder);
    return A_Err_NONE;
}

// Ids given out here follow the general plug-in's, which the simulator hands out itself.
A_Err registerWithAEGP(AEGP_GlobalRefcon, const A_char* name, AEGP_PluginID* plugin) {
    HostState& host = currentHost();
    std::lock_guard lock(host.mutex);
    *plugin = static_cast<AEGP_PluginID>(100 + host.pluginRegistrations.size());
    host.pluginRegistrations.push_back({name ? name : "", *plugin});
    return A_Err_NONE;
}

const AEGP_UtilitySuite13 table{
    uiThread<"AEGP_ReportInfo", reportInfo>,
    uiThread<"AEGP_GetMainHWND", getMainHWND>,
    uiThread<"AEGP_IsScriptingAvailable", isScriptingAvailable>,
    uiThreadAnswering<"AEGP_ExecuteScript", executeScript>,
    uiThread<"AEGP_GetPluginPaths", getPluginPaths>,
    uiThread<"AEGP_RegisterWithAEGP", registerWithAEGP>,
};

}  // namespace

void installUtilitySuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
