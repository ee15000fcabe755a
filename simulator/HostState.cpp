/*
 * Keeps at most one host alive at a time through a process-wide atomic pointer, so that suite
 * functions called by the module with no context can reach it through currentHost(). The
 * constructor claims the pointer, installs the suites and wires the script command table to
 * dispatchCommand; the destructor clears the pointer.
 */
#include "simulator/HostState.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "simulator/HostCommands.h"

namespace sim {

namespace {
std::atomic<HostState*> current{nullptr};
}

HostState::HostState() {
    HostState* expected = nullptr;
    // The exchange succeeds only while no host is registered; a second host aborts rather than
    // quietly taking over the pointer.
    if (!current.compare_exchange_strong(expected, this)) {
        std::fputs("simulator: a second host was created while one exists\n", stderr);
        std::abort();
    }
    installMemorySuite(*this);
    installUtilitySuite(*this);
    installRegisterSuite(*this);
    installCommandSuite(*this);
    installRenderQueueSuite(*this);
    installWorkspacePanelSuite(*this);
    scripts.menuCommandIds = {{"Duplicate", kCommandDuplicate}, {"Clear", kCommandClear}};
    scripts.onExecuteCommand = [this](AEGP_Command command) { dispatchCommand(*this, command); };
}

HostState::~HostState() { current = nullptr; }

HostState& currentHost() {
    HostState* host = current.load();
    if (host == nullptr) {
        std::fputs("simulator: a suite was called with no host\n", stderr);
        std::abort();
    }
    return *host;
}

}  // namespace sim
