#include "simulator/scripting/ScriptFileName.h"

#include <string>

#include "duktape.h"

namespace sim {

namespace {

// The names the engine gives script text that came from no file.
bool namesAFile(const std::string& fileName) {
    return !fileName.empty() && fileName != "eval" && fileName != "input";
}

// The innermost script function on the call stack that was compiled from a file.
int currentFileName(duk_hthread* ctx) {
    for (duk_int_t level = -2;; --level) {
        duk_inspect_callstack_entry(ctx, level);
        if (duk_is_undefined(ctx, -1)) {
            duk_pop(ctx);
            break;
        }
        duk_get_prop_string(ctx, -1, "function");
        duk_get_prop_string(ctx, -1, "fileName");
        const std::string fileName = duk_is_string(ctx, -1) ? duk_get_string(ctx, -1) : "";
        duk_pop_3(ctx);
        if (namesAFile(fileName)) {
            duk_push_lstring(ctx, fileName.data(), fileName.size());
            return 1;
        }
    }
    duk_push_string(ctx, "");
    return 1;
}

}  // namespace

void installScriptFileName(duk_hthread* ctx) {
    duk_get_global_string(ctx, "$");
    duk_push_string(ctx, "fileName");
    duk_push_c_function(ctx, currentFileName, 0);
    duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_SET_CONFIGURABLE);
    duk_pop(ctx);
}

}  // namespace sim
