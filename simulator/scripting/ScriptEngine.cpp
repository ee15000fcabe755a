/*
 * Builds the one Duktape heap a ScriptEngine owns and lets scripts reach the host through C
 * functions bound onto the globals that kEnvironment creates. The constructor first stores `this`
 * in the global stash, so each static binding can find its engine through self(). It then runs the
 * environment script, because putFunction needs `$`, `app` and `SimulatedHost` to exist, and only
 * after that adds the bindings. evaluate runs text the host is given under a recursive mutex;
 * evalFile runs files from inside scripts and records their paths. The command, idle and
 * menu-lookup bindings forward to public callback and map members that the owner sets.
 */
#include "simulator/scripting/ScriptEngine.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "duktape.h"
#include "simulator/scripting/ExternalObjects.h"
#include "simulator/scripting/ScriptFileName.h"
#include "simulator/common/TextEncoding.h"

namespace sim {

namespace {

// Globals every script sees, written in the script language itself.
constexpr char kEnvironment[] = R"js(
(function (global) {
    global.$ = { global: global };
    global.File = function (path) {
        this.fsName = String(path);
        this.absoluteURI = String(path);
    };
    global.app = {};
    global.SimulatedHost = {};
    // The host's errors tell their line as `line`.
    Object.defineProperty(Error.prototype, 'line', {
        get: function () { return this.lineNumber; },
        configurable: true
    });
}(this));
)js";

// Stash key under which the constructor keeps the engine pointer; the stash is reachable from C
// only, so scripts cannot read or replace it.
constexpr char kSelfKey[] = "\xFF" "engine";

// Attaches a C function of `args` arguments as property `name` of the global `object`, which must
// already be an object, so this only works after kEnvironment has run; the value stack is left as
// it was found.
void putFunction(duk_hthread* ctx, const char* object, const char* name, duk_c_function fn,
                 duk_idx_t args) {
    duk_get_global_string(ctx, object);
    duk_push_c_function(ctx, fn, args);
    duk_put_prop_string(ctx, -2, name);
    duk_pop(ctx);
}

// Throws an Error that names the line of the script that called the current C function, as
// the host's own errors do (a plain duk_error would name a line of this file).
int throwAtCallersLine(duk_hthread* ctx, const std::string& message) {
    // Entry -1 is this C function, -2 the script function that called it; its lineNumber is the
    // line running there, and anything that is not a number reads as 0.
    duk_inspect_callstack_entry(ctx, -2);
    duk_get_prop_string(ctx, -1, "lineNumber");
    const duk_int_t line = duk_get_int_default(ctx, -1, 0);
    duk_pop_2(ctx);
    duk_push_error_object(ctx, DUK_ERR_ERROR, "%s", message.c_str());
    duk_push_string(ctx, "lineNumber");
    duk_push_int(ctx, line);
    // Defined rather than put, so it replaces the lineNumber Duktape took from this C call site;
    // the environment's `line` getter then reports the script's line.
    duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_SET_WRITABLE | DUK_DEFPROP_SET_CONFIGURABLE);
    // duk_throw does not return; the int result only lets bindings write `return
    // throwAtCallersLine(...)`.
    return duk_throw(ctx);
}

}  // namespace

ScriptEngine::ScriptEngine()
    : heap_(duk_create_heap_default()), externalObjects_(std::make_unique<ExternalObjects>()) {
    if (heap_ == nullptr) throw std::runtime_error("cannot create the script heap");
    // The pointer must be stashed before any binding can run, since self() reads it back from
    // here.
    duk_push_global_stash(heap_);
    duk_push_pointer(heap_, this);
    duk_put_prop_string(heap_, -2, kSelfKey);
    duk_pop(heap_);
    // peval catches a failure of the environment script and leaves its error on the stack, which
    // is turned into text for the exception.
    if (duk_peval_string(heap_, kEnvironment) != 0) {
        throw std::runtime_error(std::string("script environment: ") +
                                 duk_safe_to_string(heap_, -1));
    }
    // Pops the environment script's result so the stack is empty again before the bindings are
    // added.
    duk_pop(heap_);
    putFunction(heap_, "$", "evalFile", &ScriptEngine::evalFile, 1);
    putFunction(heap_, "app", "executeCommand", &ScriptEngine::executeCommand, 1);
    putFunction(heap_, "app", "findMenuCommandId", &ScriptEngine::findMenuCommandId, 1);
    // `$.fileName` is a getter on `$`, so it can only be installed once `$` exists.
    installScriptFileName(heap_);
    externalObjects_->install(heap_);
    putFunction(heap_, "SimulatedHost", "runIdle", &ScriptEngine::runIdle, 0);
}

// The heap goes first; the external-object libraries are terminated after it.
ScriptEngine::~ScriptEngine() { duk_destroy_heap(heap_); }

ScriptEngine& ScriptEngine::self(duk_hthread* ctx) {
    duk_push_global_stash(ctx);
    duk_get_prop_string(ctx, -1, kSelfKey);
    auto* engine = static_cast<ScriptEngine*>(duk_get_pointer(ctx, -1));
    duk_pop_2(ctx);
    return *engine;
}

// The recursive mutex lets a script that calls back into the host re-enter evaluate on the same
// thread while other threads wait. Example: `1+2` gives ok with value "3"; `undefined` gives ok
// with an empty value; an uncaught throw gives ok false and its string form in error.
ScriptEngine::Outcome ScriptEngine::evaluate(const std::string& source) {
    std::lock_guard lock(mutex_);
    Outcome outcome;
    if (duk_peval_lstring(heap_, source.data(), source.size()) != 0) {
        outcome.error = duk_safe_to_string(heap_, -1);
    } else {
        outcome.ok = true;
        if (!duk_is_undefined(heap_, -1)) outcome.value = duk_safe_to_string(heap_, -1);
    }
    // Pops the result or the error in both branches, so nested evaluations find the stack
    // balanced.
    duk_pop(heap_);
    return outcome;
}

std::vector<std::string> ScriptEngine::evaluatedFiles() const {
    // mutex_ is not mutable, so this const member casts it to lock; the vector is returned as a
    // copy, taken under the lock.
    std::lock_guard lock(const_cast<std::recursive_mutex&>(mutex_));
    return evaluatedFiles_;
}

// $.evalFile(file): evaluates a script file in the global scope; its errors reach the caller.
int ScriptEngine::evalFile(duk_hthread* ctx) {
    std::string path;
    // Accepts a File object, read through its fsName, or any other value turned into a string.
    if (duk_is_object(ctx, 0)) {
        duk_get_prop_string(ctx, 0, "fsName");
        path = duk_safe_to_string(ctx, -1);
        duk_pop(ctx);
    } else {
        path = duk_safe_to_string(ctx, 0);
    }
    // The path is recorded before the file is opened, so a file that cannot be opened is still
    // listed.
    self(ctx).evaluatedFiles_.push_back(path);
    std::ifstream file(std::filesystem::path(wideOf(path)), std::ios::binary);
    if (!file) return throwAtCallersLine(ctx, "File not found: " + path);
    std::stringstream text;
    text << file.rdbuf();
    const std::string source = text.str();
    duk_push_lstring(ctx, source.data(), source.size());
    duk_push_string(ctx, path.c_str());
    // Compiling with the path as the file name gives the code's functions that fileName, which
    // `$.fileName` searches for; flags 0 compile global code.
    duk_compile(ctx, 0);
    // A plain duk_call, not a protected one, so the file's errors propagate to the calling script;
    // the file's value is what the binding returns.
    duk_call(ctx, 0);
    return 1;
}

int ScriptEngine::executeCommand(duk_hthread* ctx) {
    const auto command = static_cast<AEGP_Command>(duk_to_int(ctx, 0));
    ScriptEngine& engine = self(ctx);
    // With no callback set the call does nothing; returning 0 gives the script undefined.
    if (engine.onExecuteCommand) engine.onExecuteCommand(command);
    return 0;
}

int ScriptEngine::runIdle(duk_hthread* ctx) {
    ScriptEngine& engine = self(ctx);
    if (engine.onIdle) engine.onIdle();
    return 0;
}

int ScriptEngine::findMenuCommandId(duk_hthread* ctx) {
    const std::string name = duk_safe_to_string(ctx, 0);
    const auto& ids = self(ctx).menuCommandIds;
    auto it = ids.find(name);
    // Names missing from menuCommandIds answer 0.
    duk_push_int(ctx, it == ids.end() ? 0 : it->second);
    return 1;
}

}  // namespace sim
