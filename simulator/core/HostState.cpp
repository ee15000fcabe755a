/*
 * Makes the one current host, reachable from any thread through an atomic pointer, installs every
 * suite when it is built, and guards the open project with its own mutex so it can be swapped
 * while calls read it.
 */
#include "simulator/core/HostState.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {
std::atomic<HostState*> current{nullptr};
}

HostState::HostState(ScriptEngine& scripts, PanelHost& panels, EffectHost& effects)
    : scripts(scripts),
      effects(effects),
      panels(panels),
      userInterfaceThread_(GetCurrentThreadId()),
      project_(std::make_shared<LoadedProject>(Project{})) {
    // Succeeds only while no host is current; a second host aborts the process before any suite is
    // installed.
    HostState* expected = nullptr;
    if (!current.compare_exchange_strong(expected, this)) {
        std::fputs("simulator: a second host was created while one exists\n", stderr);
        std::abort();
    }
    installMemorySuite(*this);
    installUtilitySuite(*this);
    installRegisterSuite(*this);
    installCommandSuite(*this);
    installRenderQueueSuite(*this);
    installProjSuite(*this);
    installItemSuite(*this);
    installCompSuite(*this);
    installLayerSuite(*this);
    installStreamSuite(*this);
    installDynamicStreamSuite(*this);
    installKeyframeSuite(*this);
    installMarkerSuite(*this);
    installEffectSuite(*this);
    installLightSuite(*this);
    installCameraSuite(*this);
    installCanvasSuite(*this);
    installWorldSuite(*this);
    installCompositeSuite(*this);
    installDrawingSuites(*this);
    installPFInterfaceSuite(*this);
    installWorkspacePanelSuite(*this);
}

// Clears the pointer so a later host can be made; a suite call after this aborts in currentHost.
HostState::~HostState() { current = nullptr; }

void HostState::openProject(std::shared_ptr<const LoadedProject> project) {
    std::lock_guard lock(projectMutex_);
    // Calls that already took the old project keep it alive through their own shared_ptr.
    project_ = std::move(project);
}

std::shared_ptr<const LoadedProject> HostState::project() const {
    std::lock_guard lock(projectMutex_);
    return project_;
}

bool HostState::isUserInterfaceThread() const {
    return GetCurrentThreadId() == userInterfaceThread_;
}

HostState& currentHost() {
    HostState* host = current.load();
    if (host == nullptr) {
        std::fputs("simulator: a suite was called with no host\n", stderr);
        std::abort();
    }
    return *host;
}

}  // namespace sim
