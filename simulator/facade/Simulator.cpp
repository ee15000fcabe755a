/*
 * Builds the simulated host from its script engine, panels, effects, renderer and companion
 * script. It wires the script engine's menu commands and idle callback back into the host.
 * Projects pass through setProject, which describes the module's effects, closes the previous
 * project, and then opens and applies the new one. The module is loaded from beside the running
 * program and started through its entry point. hygieneProblems gathers what the host's suites,
 * memory, handles and call records report.
 */
#include "simulator/facade/Simulator.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

#include "simulator/core/CallerScope.h"
#include "simulator/project/SceneFile.h"

namespace sim {

namespace {

std::filesystem::path programFolder() {
    // The buffer holds 32768 wide characters, enough for extended-length paths, and only the
    // returned length is used.
    std::vector<wchar_t> name(32768);
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    return std::filesystem::path(std::wstring(name.data(), length)).parent_path();
}

}  // namespace

// Both files are expected in the same folder as the running executable.
std::filesystem::path builtModuleFile() { return programFolder() / "Quillform.aex"; }
std::filesystem::path standInScriptFile() { return programFolder() / "Quillform.jsx"; }

Simulator::Simulator()
    : host_(scripts_, panels_, effects_), effects_(host_), companion_(host_.scripts), renderer_(host_) {
    scripts_.menuCommandIds = {{"Duplicate", kCommandDuplicate}, {"Clear", kCommandClear}};
    scripts_.onExecuteCommand = [this](AEGP_Command command) { dispatchCommand(host_, command); };
    // Idle time from the script engine runs the hooks with a maximum sleep of 100.
    scripts_.onIdle = [this] { runIdleHooks(host_, 100); };
}

Simulator::~Simulator() {
    // Panels are closed before the project, while the module is still loaded.
    host_.panels.closeAll();
    closeProject();
}

void Simulator::setProject(const Project& project, const std::filesystem::path& footageFolder) {
    // The caller's project is copied, so describing the module's effects leaves the original
    // unchanged.
    Project described = project;
    host_.effects.describeModuleEffects(described);
    auto loaded = std::make_shared<LoadedProject>(std::move(described), footageFolder);
    // The new project is built before the old one is closed, so a constructor that throws leaves
    // the old project open.
    closeProject();
    host_.openProject(loaded);
    host_.effects.applyModuleEffects(loaded);
}

void Simulator::closeProject() {
    renderer_.close();
    host_.effects.closeInstances();
}

void Simulator::loadScene(const std::filesystem::path& sceneFile) {
    setProject(readSceneFile(sceneFile), sceneFile.parent_path());
}

PluginModule& Simulator::load(const std::filesystem::path& moduleFile) {
    // Loading again replaces the previous module.
    module_ = std::make_unique<PluginModule>(moduleFile);
    host_.effects.loadFrom(module_->handle());
    return *module_;
}

PluginModule& Simulator::module() {
    if (!module_) throw std::logic_error("no module loaded");
    return *module_;
}

A_Err Simulator::startUp(SPBasicSuite* basic) {
    CallerScope caller("start-up");
    AEGP_GlobalRefcon refcon = reinterpret_cast<AEGP_GlobalRefcon>(0x1);  // must be cleared
    return module().entryPoint()(basic, 1, 0, kModulePluginId, &refcon);
}

A_Err Simulator::startUpWith(AEGP_PluginInitFunc entryPoint) {
    CallerScope caller("start-up");
    AEGP_GlobalRefcon refcon = nullptr;
    // Uses the simulator's own basic suite and starts with a null refcon.
    return entryPoint(basicSuite(), 1, 0, kModulePluginId, &refcon);
}

MainWindow& Simulator::showMainWindow() {
    // The window is created only once, and its handle is passed to the host.
    if (!mainWindow_) {
        mainWindow_ = std::make_unique<MainWindow>();
        host_.mainWindow = mainWindow_->handle();
    }
    return *mainWindow_;
}

std::vector<std::string> Simulator::hygieneProblems() const {
    // Problems are listed grouped by source: suites, memory, handles, then calls.
    std::vector<std::string> problems;
    for (const std::string& suite : host_.suites.unreleased()) problems.push_back("suite not released: " + suite);
    for (const std::string& problem : host_.suites.problems()) problems.push_back(problem);
    for (const std::string& problem : host_.memory.problems()) problems.push_back("memory: " + problem);
    for (const std::string& handle : host_.memory.live()) problems.push_back("memory handle not freed: " + handle);
    for (const std::string& problem : host_.handles.problems()) problems.push_back(problem);
    for (const std::string& handle : host_.handles.leaks()) problems.push_back("not disposed: " + handle);
    for (const std::string& problem : host_.calls.problems()) problems.push_back(problem);
    return problems;
}

}  // namespace sim
