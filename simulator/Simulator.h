#pragma once
// The host simulator: a host that exists to load the module and check it. It owns the
// host's state, loads the module DLL, calls its exports as the host would, and tells what
// the module left behind.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "simulator/CompanionScript.h"
#include "simulator/HostCommands.h"
#include "simulator/HostState.h"
#include "simulator/MainWindow.h"
#include "simulator/PluginModule.h"

namespace sim {

// The plug-in id the simulated host hands the module.
constexpr AEGP_PluginID kModulePluginId = 7;

// The module and the stand-in companion script as the build lays them out: beside the
// running program.
std::filesystem::path builtModuleFile();
std::filesystem::path standInScriptFile();

class Simulator {
public:
    Simulator();
    // Closes the open panels while the module that built them is still loaded.
    ~Simulator();

    HostState& host() { return host_; }
    CompanionScript& companion() { return companion_; }
    SPBasicSuite* basicSuite() const { return basicSuiteTable(); }

    // Loads the module (by default the one the build made).
    PluginModule& load(const std::filesystem::path& moduleFile = builtModuleFile());
    PluginModule& module();

    // Calls the module's EntryPointFunc as the host does at start-up: the loaded module's,
    // or one given (the module's code linked into a test).
    A_Err startUp(SPBasicSuite* basic);
    A_Err startUp() { return startUp(basicSuite()); }
    A_Err startUpWith(AEGP_PluginInitFunc entryPoint);

    // The host's own events.
    bool command(AEGP_Command command) { return dispatchCommand(host_, command); }
    A_long idle(A_long maxSleep = 100) { return runIdleHooks(host_, maxSleep); }

    // Gives the host a real main window (hidden); the Utility suite hands it out.
    MainWindow& showMainWindow();

    // What the module left undone or did wrong with the host's resources: suites not
    // released, suites released twice, memory handles misused or still alive.
    std::vector<std::string> hygieneProblems() const;

private:
    HostState host_;
    CompanionScript companion_;
    std::unique_ptr<PluginModule> module_;
    std::unique_ptr<MainWindow> mainWindow_;
};

}  // namespace sim
