#pragma once
// The host simulator: a host that exists to load the module and check it. It owns the
// host's state, loads the module DLL, calls its exports as the host would, and tells what
// the module left behind.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "simulator/scripting/CompanionScript.h"
#include "simulator/core/HostCommands.h"
#include "simulator/core/HostState.h"
#include "simulator/windows/MainWindow.h"
#include "simulator/core/PluginModule.h"
#include "simulator/effects/EffectHost.h"
#include "simulator/project/Project.h"
#include "simulator/render/RendererHost.h"
#include "simulator/scripting/ScriptEngine.h"
#include "simulator/windows/PanelHost.h"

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
    // Closes the open panels and the render call while the module that made them is still
    // loaded.
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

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

    // Opens a project (closing the one before: its renderer instances are set down). The
    // module's effects in it are set up and applied, as if the user had just applied them.
    // Footage files given by relative paths are found in `footageFolder`. Throws
    // std::runtime_error for a project the host could not hold.
    void setProject(const Project& project, const std::filesystem::path& footageFolder = {});
    // Opens a scene file; its footage is found beside it.
    void loadScene(const std::filesystem::path& sceneFile);
    // Closes the project: every renderer instance and effect instance is set down.
    void closeProject();
    // The host's calls into the registered renderer: frames, saving, closing.
    RendererHost& renderer() { return renderer_; }
    RenderOutcome render(const RenderRequest& request) { return renderer_.render(request); }

    // What the module left undone or did wrong with the host's resources: suites not
    // released or released twice, memory handles misused or still alive, handles (streams,
    // stream values, effects, worlds, textures) not disposed, disposed twice or of the wrong
    // kind, user-interface-thread suites called from another thread.
    std::vector<std::string> hygieneProblems() const;

private:
    // The host's script engine, panels and effects, which it refers to. The effects stand on
    // the host in turn: made after it, and ended while it still answers.
    ScriptEngine scripts_;
    PanelHost panels_;
    HostState host_;
    EffectHost effects_;
    CompanionScript companion_;
    std::unique_ptr<PluginModule> module_;
    std::unique_ptr<MainWindow> mainWindow_;
    RendererHost renderer_;  // after the module: instances are set down before it unloads
};

}  // namespace sim
