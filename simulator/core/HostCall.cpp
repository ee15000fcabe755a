/*
 * Keeps, per thread, the name of the host function now running, and brackets each wrapped suite
 * call: a journal entry opened, the thread checked, the planned failure drawn, and the entry
 * closed with the result, or with a generic error when the suite function threw.
 */
#include "simulator/core/HostCall.h"

#include <stdexcept>

#include "simulator/core/HostErrors.h"
#include "simulator/core/HostState.h"

namespace sim {

namespace {
thread_local const char* runningFunction = "";
}

const char* currentHostFunction() { return runningFunction; }

HostCall::HostCall(const char* function, HostThread thread, std::string detail)
    : function_(function), outer_(runningFunction) {
    // Nested calls save the outer name and the destructor restores it, so each thread sees its
    // innermost call.
    runningFunction = function;
    HostState& host = currentHost();
    const bool onUiThread = host.isUserInterfaceThread();
    sequence_ = host.calls.begin(function, std::move(detail), onUiThread, host.answering.answeredTicks());
    if (thread == HostThread::UserInterface && !onUiThread) {
        host.calls.addProblem(std::string(function) +
                              " called off the user-interface thread");
    }
    // Drawn after the journal entry begins, so a call failed by the plan is still journalled and
    // thread-checked.
    failure_ = host.faults.onCall(function);
}

HostCall::~HostCall() { runningFunction = outer_; }

A_Err HostCall::finish(A_Err result) {
    currentHost().calls.finish(sequence_, result);
    return result;
}

A_Err HostCall::fail(std::exception_ptr error) {
    std::string what = "unknown exception";
    // Rethrown only to read its text; an exception not derived from std::exception keeps "unknown
    // exception".
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    currentHost().calls.addProblem(std::string("simulator fault in ") + function_ + ": " + what);
    return finish(kHostErrorGeneric);
}

}  // namespace sim
