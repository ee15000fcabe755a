/*
 * Serves the QA folder's file-driven script requests one at a time from the idle hook. A waiting
 * request.jsx is claimed by renaming it running.jsx, then run with the companion script loaded and
 * answered in result.txt or error.txt. It is then moved aside under a completed name before
 * done.flag is written. A running.jsx that is still present blocks new requests, and every failure
 * is logged instead of thrown.
 */
#include "host/QaRunner.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "host/AEError.h"
#include "host/HostLog.h"
#include "host/HostStrings.h"
#include "host/ModuleGlobals.h"
#include "host/ScriptBridge.h"
#include "host/SuiteHolder.h"
#include "hostapi/utility_suite.h"

namespace qf {

namespace {

namespace fs = std::filesystem;

// Checked before the rename, so a larger request stays as request.jsx and is logged as too large.
constexpr uintmax_t kMaxRequestBytes = 2'000'000;

void writeUserPluginPath() {
    SuiteHolder<AEGP_UtilitySuite13> utility(basicSuite);
    AEGP_MemHandle path = nullptr;
    throwIfAeError(utility->AEGP_GetPluginPaths(pluginId, AEGP_GetPathTypes_USER_PLUGIN, &path));
    writeFile(qaFolder / "user-plugin-path.txt", utf16MemHandleToUtf8(path));
}

std::string readRequest(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    // A file that opened but failed during the read (bad) throws, as does one that never opened.
    if (!in || in.bad()) throw std::runtime_error("Cannot read the QA request running.jsx");
    return text.str();
}

// Moves the finished request aside. One that can't be moved is removed, so that later
// requests are still served.
void retireRequest(const fs::path& running) {
    std::error_code error;
    fs::rename(running, completedRequestName(qaFolder, GetTickCount64()), error);
    if (!error) return;
    hostLog("Cannot rename running.jsx (" + error.message() + "); removed it");
    fs::remove(running, error);
    if (error) throw fs::filesystem_error("Cannot remove running.jsx", running, error);
}

void runRequest(const fs::path& running) {
    try {
        const std::string result = runScript(jsxPrelude() + readRequest(running));
        writeFile(qaFolder / "result.txt", result);
        // Success empties error.txt. A failure writes only error.txt and leaves result.txt as it
        // was.
        writeFile(qaFolder / "error.txt", "");
    } catch (const std::exception& e) {
        writeFile(qaFolder / "error.txt", e.what());
        hostLog(e.what());
    }
}

}  // namespace

fs::path completedRequestName(const fs::path& folder, uint64_t tick) {
    const std::string stem = "completed-" + std::to_string(tick);
    fs::path name = folder / (stem + ".jsx");
    // Tick 5000 gives completed-5000.jsx, then completed-5000-1.jsx and completed-5000-2.jsx while
    // the earlier names exist.
    for (int n = 1; fs::exists(name); ++n) name = folder / (stem + "-" + std::to_string(n) + ".jsx");
    return name;
}

void runQaRequest() {
    try {
        if (!userPluginPathWritten) {
            // Set before the attempt, so a failing write is logged once and not retried.
            userPluginPathWritten = true;
            try {
                writeUserPluginPath();
            } catch (const std::exception& e) {
                hostLog(e.what());
            }
        }
        const fs::path request = qaFolder / "request.jsx";
        const fs::path running = qaFolder / "running.jsx";
        if (!fs::exists(request) || fs::exists(running)) return;
        if (fs::file_size(request) > kMaxRequestBytes) {
            throw std::runtime_error("QA script too large");
        }
        fs::rename(request, running);
        runRequest(running);
        retireRequest(running);
        writeFile(qaFolder / "done.flag", "done");
    } catch (const std::exception& e) {
        hostLog(e.what());
    } catch (...) {
    }
}

}  // namespace qf
