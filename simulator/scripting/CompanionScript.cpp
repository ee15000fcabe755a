#include "simulator/scripting/CompanionScript.h"

#include <stdexcept>

namespace sim {

namespace {

// Yields the shared state, first creating it with empty calls, empty replies and zero loads when
// the script has not yet done so.
constexpr char kState[] =
    "($.global.quillformStandIn||($.global.quillformStandIn={calls:[],replies:{},loads:0}))";

// A JSON text is a script literal once every non-ASCII character is escaped (U+2028).
std::string literal(const nlohmann::json& value) { return value.dump(-1, ' ', true); }

}  // namespace

std::string CompanionScript::run(const std::string& script) const {
    const ScriptEngine::Outcome outcome = engine_.evaluate(script);
    if (!outcome.ok) throw std::runtime_error("stand-in script: " + outcome.error);
    return outcome.value;
}

void CompanionScript::setReply(const std::string& function, const std::string& reply) {
    run(std::string(kState) + ".replies[" + literal(function) + "]=" + literal(reply) + ";");
}

void CompanionScript::setThrow(const std::string& function, const std::string& message) {
    run(std::string(kState) + ".replies[" + literal(function) + "]={throwMessage:" +
        literal(message) + "};");
}

// The source is pasted unescaped inside parentheses and evaluated as an expression, so a syntax
// error in it surfaces as run's exception.
void CompanionScript::setReplyFunction(const std::string& function, const std::string& source) {
    run(std::string(kState) + ".replies[" + literal(function) + "]=(" + source + ");");
}

void CompanionScript::clearReplies() { run(std::string(kState) + ".replies={};"); }

std::vector<CompanionScript::Call> CompanionScript::calls() const {
    // nlohmann::json throws if a recorded call lacks name, args or hostUndoOwned.
    const auto list = nlohmann::json::parse(run("JSON.stringify(" + std::string(kState) + ".calls)"));
    std::vector<Call> out;
    for (const auto& call : list) {
        out.push_back({call.at("name").get<std::string>(), call.at("args"),
                       call.at("hostUndoOwned").get<bool>()});
    }
    return out;
}

std::vector<CompanionScript::Call> CompanionScript::callsOf(const std::string& function) const {
    std::vector<Call> out;
    for (Call& call : calls()) {
        if (call.name == function) out.push_back(std::move(call));
    }
    return out;
}

void CompanionScript::clearCalls() { run(std::string(kState) + ".calls=[];"); }

int CompanionScript::loads() const { return std::stoi(run(std::string(kState) + ".loads")); }

// The state created above has no runQueued, so this evaluation fails and run throws until the
// script itself provides runQueued.
int CompanionScript::runQueuedAuthoring() const {
    return std::stoi(run(std::string(kState) + ".runQueued()"));
}

}  // namespace sim
