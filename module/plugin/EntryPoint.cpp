// The general plug-in's entry: the host's first call into the module.
#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "plugin/EntryPoint.h"

#include "host/AEError.h"
#include "host/HostLog.h"
#include "plugin/Hooks.h"
#include "host/ModuleGlobals.h"
#include "host/SuiteHolder.h"
#include "hostapi/command_suite.h"
#include "hostapi/entry_point.h"
#include "hostapi/register_suite.h"
#include "render/ArtisanEntries.h"

namespace qf {

namespace {

// Capacity in UTF-16 units for both the module path and the QA variable, large enough for
// extended-length paths.
constexpr DWORD kLongPathUnits = 32768;

std::filesystem::path moduleFile() {
    HMODULE module = nullptr;
    // Looks up the module that contains EntryPointFunc, so the path is this DLL's and not the host
    // executable's; the unchanged-refcount flag leaves the module's load count as it was.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&EntryPointFunc), &module)) {
        throw std::runtime_error("Cannot find the Kivo Drift module file");
    }
    std::vector<wchar_t> name(kLongPathUnits);
    const DWORD length = GetModuleFileNameW(module, name.data(), kLongPathUnits);
    return std::filesystem::path(std::wstring(name.data(), length));
}

std::filesystem::path qaFolderFromEnvironment() {
    std::vector<wchar_t> value(kLongPathUnits);
    const DWORD length = GetEnvironmentVariableW(L"QUILLFORM_QA_DIR", value.data(), kLongPathUnits);
    // Zero means the variable is unset or empty. A result at or above the buffer size is the size
    // the value would need, so an overlong value is treated as unset.
    if (length == 0 || length >= kLongPathUnits) return {};
    return std::filesystem::path(std::wstring(value.data(), length));
}

void startUp() {
    pluginFolder = moduleFile().parent_path();
    qaFolder = qaFolderFromEnvironment();
    // A set QA folder is created up front, along with any missing parents, so that later QA work
    // can write into it.
    if (!qaFolder.empty()) std::filesystem::create_directories(qaFolder);

    // Both suites are held until startUp returns and are then released in reverse order.
    SuiteHolder<AEGP_RegisterSuite6> registerSuite(basicSuite);
    SuiteHolder<AEGP_CommandSuite1> commandSuite(basicSuite);

    const PR_ArtisanEntryPoints entries = artisanEntryPoints();
    throwIfAeError(registerSuite->AEGP_RegisterArtisan({1, 0}, {1, 0}, pluginId, nullptr,
                                                       "Tarnveld.Quillform", "Kivo Drift",
                                                       &entries));
    // The before-AE priority over all commands lets the hook see Undo, Redo, Duplicate and Clear
    // before the host acts on them.
    throwIfAeError(registerSuite->AEGP_RegisterCommandHook(pluginId, AEGP_HP_BeforeAE,
                                                           AEGP_Command_ALL, commandHook, nullptr));
    throwIfAeError(registerSuite->AEGP_RegisterIdleHook(pluginId, idle, nullptr));
    hostLog("registered renderer and native effect workflow");
}

}  // namespace

}  // namespace qf

extern "C" __declspec(dllexport) A_Err EntryPointFunc(SPBasicSuite* pica_basicP, A_long,
                                                      A_long, AEGP_PluginID aegp_plugin_id,
                                                      AEGP_GlobalRefcon* global_refconP) {
    try {
        // These are stored before startUp runs, because startUp acquires its suites from
        // basicSuite and registers everything under pluginId.
        qf::basicSuite = pica_basicP;
        qf::pluginId = aegp_plugin_id;
        if (global_refconP != nullptr) *global_refconP = nullptr;
        qf::startUp();
        return A_Err_NONE;
    } catch (const std::exception& e) {
        qf::hostLog(e.what());
        // Any failure reports 1 to the host instead of letting an exception cross the C boundary.
        return 1;
    } catch (...) {
        return 1;
    }
}
