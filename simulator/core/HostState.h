#pragma once
// The simulated host: its services (suites, journal, faults, memory, handles, scripts), the
// open project (plain data of its own, read-only while frames render), its settings, and
// what the module did. The suite implementations (one file each under suites/) answer the
// module's calls from it; tests and the command-line program set it up and read it back.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hostapi/register_suite.h"
#include "hostapi/render_queue_suite.h"
#include "simulator/core/AnsweringTime.h"
#include "simulator/core/CallJournal.h"
#include "simulator/core/FaultPlan.h"
#include "simulator/core/HandleTable.h"
#include "simulator/core/HostMenu.h"
#include "simulator/core/MemoryState.h"
#include "simulator/core/SuiteRegistry.h"
#include "simulator/project/LoadedProject.h"

namespace sim {

class EffectHost;
class PanelHost;
class ScriptEngine;

struct ArtisanRegistration {
    A_Version apiVersion;
    A_Version artisanVersion;
    AEGP_PluginID plugin;
    AEGP_GlobalRefcon refcon;
    std::string matchName;
    std::string displayName;
    PR_ArtisanEntryPoints entries;
};

struct CommandHookRegistration {
    AEGP_PluginID plugin;
    AEGP_HookPriority priority;
    AEGP_Command command;
    AEGP_CommandHook hook;
    AEGP_CommandRefcon refcon;
};

// A plug-in id given out to code that is not the general plug-in (the effects).
struct PluginRegistration {
    std::string name;
    AEGP_PluginID plugin;
};

struct IdleHookRegistration {
    AEGP_PluginID plugin;
    AEGP_IdleHook hook;
    AEGP_IdleRefcon refcon;
};

// One call of a command hook and what it answered.
struct CommandHookCall {
    AEGP_Command command;
    A_Err result;
    bool handled;  // the handled flag after the call
};

// A message the module sent through a renderer entry's in-data (`msg_func`).
struct RendererMessage {
    std::string caller;  // "render 3"
    A_long error;
    std::string message;
};

// One script run through the Utility suite: what the module sent and what it got back.
struct ScriptRun {
    std::string script;
    A_Err result;
    std::string value;
    std::string error;
    uint64_t tick;  // GetTickCount64 when it ran
};

class HostState {
public:
    // Becomes the current host; only one exists at a time. The script engine and the panels
    // are the owner's, made before the host and gone after it.
    HostState(ScriptEngine& scripts, PanelHost& panels, EffectHost& effects);
    ~HostState();
    HostState(const HostState&) = delete;
    HostState& operator=(const HostState&) = delete;

    // The host's services.
    SuiteRegistry suites;
    CallJournal calls;
    FaultPlan faults;
    MemoryState memory;
    HandleTable handles;
    ScriptEngine& scripts;
    EffectHost& effects;

    // Time spent answering the module's calls (the outermost ones), for benchmarks that set
    // the module's own work apart from the simulated host's.
    AnsweringTime answering;

    // The thread that made the host is its user-interface thread.
    bool isUserInterfaceThread() const;

    // The open project (an empty one at first). It is replaced only between calls into the
    // module; a call keeps the one it started with.
    void openProject(std::shared_ptr<const LoadedProject> project);
    std::shared_ptr<const LoadedProject> project() const;

    // Host settings a test may change.
    bool scriptingAvailable = true;
    void* mainWindow = nullptr;
    std::u16string userPluginFolder = u"C:\\Users\\Artist\\Plug-ins";
    AEGP_RenderQueueState renderQueueState = AEGP_RenderQueueState_STOPPED;

    // What the module did, on record (guarded by `mutex`).
    mutable std::mutex mutex;
    std::vector<ArtisanRegistration> artisans;
    std::vector<CommandHookRegistration> commandHooks;
    std::vector<IdleHookRegistration> idleHooks;
    std::vector<PluginRegistration> pluginRegistrations;
    std::vector<std::string> reports;  // messages shown to the user
    std::vector<ScriptRun> scriptRuns;
    std::vector<CommandHookCall> commandHookResults;
    std::vector<AEGP_Command> performedCommands;  // commands the host itself performed
    std::vector<RendererMessage> rendererMessages;

    // Menus and dockable panels: user-interface thread only, so not under `mutex`.
    HostMenu menu;
    PanelHost& panels;

private:
    unsigned long userInterfaceThread_;
    mutable std::mutex projectMutex_;
    std::shared_ptr<const LoadedProject> project_;
};

// The host whose suites answer now. Aborts when none exists: a suite call without a host
// is a fault in the test itself.
HostState& currentHost();

// Each suite file registers its table with the host's registry.
void installMemorySuite(HostState& host);
void installUtilitySuite(HostState& host);
void installRegisterSuite(HostState& host);
void installCommandSuite(HostState& host);
void installRenderQueueSuite(HostState& host);
void installDrawingSuites(HostState& host);
void installPFInterfaceSuite(HostState& host);
void installProjSuite(HostState& host);
void installItemSuite(HostState& host);
void installCompSuite(HostState& host);
void installLayerSuite(HostState& host);
void installStreamSuite(HostState& host);
void installDynamicStreamSuite(HostState& host);
void installKeyframeSuite(HostState& host);
void installMarkerSuite(HostState& host);
void installEffectSuite(HostState& host);
void installLightSuite(HostState& host);
void installCameraSuite(HostState& host);
void installCanvasSuite(HostState& host);
void installWorldSuite(HostState& host);
void installCompositeSuite(HostState& host);
void installWorkspacePanelSuite(HostState& host);

}  // namespace sim
