#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "simulator/scripting/ScriptEngine.h"

namespace sim {

// The test's handle on the stand-in companion script: the calls it recorded and the
// replies it will give. Works before the script is first loaded.
class CompanionScript {
public:
    struct Call {
        std::string name;
        nlohmann::json args;  // the arguments as the script saw them
        bool hostUndoOwned;   // $.global.quillformHostUndoOwned during the call
    };

    explicit CompanionScript(ScriptEngine& engine) : engine_(engine) {}

    void setReply(const std::string& function, const std::string& reply);
    void setThrow(const std::string& function, const std::string& message);
    // The reply is the value of a script function (given as its source text) called with the
    // call's arguments, so a test can make the script act while the module waits for it; it
    // may call back into the host first (`app.executeCommand(id)`, `SimulatedHost.runIdle()`),
    // so nested calls into the module can be tested.
    void setReplyFunction(const std::string& function, const std::string& source);
    void clearReplies();

    std::vector<Call> calls() const;
    std::vector<Call> callsOf(const std::string& function) const;
    void clearCalls();
    int loads() const;  // how often the file was evaluated

    // Runs the script texts queued through Quillform.enqueueAuthoring, in order, as the
    // script would later; their calls are recorded like any other. Returns how many ran.
    int runQueuedAuthoring() const;

    // Runs test set-up script text; throws std::runtime_error on a script error.
    std::string run(const std::string& script) const;

private:
    ScriptEngine& engine_;
};

}  // namespace sim
