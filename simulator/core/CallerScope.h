#pragma once
#include <string>

namespace sim {

// Names the host's call into the module that runs on this thread ("start-up", "render 3",
// "idle"), for the journal and for messages the module sends back. Scopes nest: a script
// run from a command hook that triggers another command is inside both.
class CallerScope {
public:
    explicit CallerScope(std::string caller);
    ~CallerScope();
    CallerScope(const CallerScope&) = delete;
    CallerScope& operator=(const CallerScope&) = delete;
};

// The innermost caller on this thread, or "" outside every scope (a test calling the
// module's code directly).
std::string currentCaller();

}  // namespace sim
