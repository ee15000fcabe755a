#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hostapi/command_suite.h"

struct duk_hthread;

namespace sim {

class ExternalObjects;

// The host's script engine: one Duktape heap for the life of the host, with the globals
// that scripts sent by the module reach: `$` (`$.global`, `$.evalFile`, `$.fileName`),
// `File`, `app` (`app.executeCommand`, `app.findMenuCommandId`) and `ExternalObject`
// (external-object libraries, see ExternalObjects.h). Errors carry `line` as the host's do.
// One global is the simulator's own, for the stand-in companion script's replies:
// `SimulatedHost.runIdle()` makes the host run its idle hooks from inside a script.
class ScriptEngine {
public:
    struct Outcome {
        bool ok = false;
        std::string value;  // the script's value as text; empty for undefined
        std::string error;  // the uncaught exception's text when !ok
    };

    ScriptEngine();
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // Evaluates UTF-8 script text in the global scope. Nested calls (a script that makes the
    // host call the module, which runs a script) are allowed on the same thread.
    Outcome evaluate(const std::string& source);

    // What `app.executeCommand(id)` does; by default nothing.
    std::function<void(AEGP_Command)> onExecuteCommand;
    // What `SimulatedHost.runIdle()` does; by default nothing.
    std::function<void()> onIdle;
    // What `app.findMenuCommandId(name)` answers; unknown names give 0.
    std::map<std::string, AEGP_Command> menuCommandIds;
    // Every file `$.evalFile` evaluated, as UTF-8 paths.
    std::vector<std::string> evaluatedFiles() const;

private:
    static int evalFile(duk_hthread* ctx);
    static int executeCommand(duk_hthread* ctx);
    static int findMenuCommandId(duk_hthread* ctx);
    static int runIdle(duk_hthread* ctx);
    static ScriptEngine& self(duk_hthread* ctx);

    duk_hthread* heap_;
    std::unique_ptr<ExternalObjects> externalObjects_;
    std::recursive_mutex mutex_;
    std::vector<std::string> evaluatedFiles_;
};

}  // namespace sim
