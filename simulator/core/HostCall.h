#pragma once
// The one wrapper around every function of every suite the simulated host offers. Each
// call is put on the journal, counted by the fault plan (and failed when the plan says so),
// and checked for its thread; a suite table names its functions once:
//
//     const AEGP_MemorySuite1 table{anyThread<"AEGP_NewMemHandle", newMemHandle>, ...};
//
// A function that answers a planned failure itself (with an error text, say) takes the
// failure as its first parameter and is named with `answering`; the table's function has
// the rest.
#include <cstddef>
#include <exception>
#include <string>

#include "hostapi/types.h"
#include "simulator/core/AnsweringTime.h"
#include "simulator/core/FaultPlan.h"

namespace sim {

enum class HostThread { Any, UserInterface };

// A function's name as a template argument.
template <size_t N>
struct FunctionName {
    constexpr FunctionName(const char (&text)[N]) {
        for (size_t i = 0; i < N; ++i) value[i] = text[i];
    }
    char value[N];
};

// One call in progress, from the wrapper's first line to its result.
class HostCall {
public:
    HostCall(const char* function, HostThread thread, std::string detail = {});
    ~HostCall();
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;

    const FaultPlan::Failure& failure() const { return failure_; }
    A_Err finish(A_Err result);
    // A simulator fault (an exception escaping a suite function) must not reach the module.
    A_Err fail(std::exception_ptr error);

private:
    AnsweringSpan answering_;  // first: the span covers all the wrapper does
    const char* function_;
    const char* outer_;
    uint64_t sequence_;
    FaultPlan::Failure failure_;
};

// The host function running on this thread ("" when none), for the reasons on record.
const char* currentHostFunction();

template <FunctionName Name, HostThread Thread, auto Function>
struct Hosted;

template <FunctionName Name, HostThread Thread, typename... Args, A_Err (*Function)(Args...)>
struct Hosted<Name, Thread, Function> {
    static A_Err call(Args... args) {
        HostCall call(Name.value, Thread);
        if (call.failure().code != A_Err_NONE) return call.finish(call.failure().code);
        try {
            return call.finish(Function(args...));
        } catch (...) {
            return call.fail(std::current_exception());
        }
    }
};

template <FunctionName Name, HostThread Thread, auto Function>
struct HostedAnswering;

template <FunctionName Name, HostThread Thread, typename... Args,
          A_Err (*Function)(const FaultPlan::Failure&, Args...)>
struct HostedAnswering<Name, Thread, Function> {
    static A_Err call(Args... args) {
        HostCall call(Name.value, Thread);
        try {
            return call.finish(Function(call.failure(), args...));
        } catch (...) {
            return call.fail(std::current_exception());
        }
    }
};

// A function the host answers on any thread.
template <FunctionName Name, auto Function>
inline constexpr auto anyThread = &Hosted<Name, HostThread::Any, Function>::call;

// A function of a suite that belongs to the host's user-interface thread.
template <FunctionName Name, auto Function>
inline constexpr auto uiThread = &Hosted<Name, HostThread::UserInterface, Function>::call;

// A function of any thread that answers its planned failures itself.
template <FunctionName Name, auto Function>
inline constexpr auto anyThreadAnswering = &HostedAnswering<Name, HostThread::Any, Function>::call;

// A function that gives something back to the host (frees, unlocks, disposes) does so even
// when a planned failure makes it answer an error: the module has handed it back, which is
// all it can do, so a fault sweep sees only what the module itself keeps.
template <auto Release>
struct ReleaseThenAnswer;

template <typename... Args, A_Err (*Release)(Args...)>
struct ReleaseThenAnswer<Release> {
    static A_Err call(const FaultPlan::Failure& failure, Args... args) {
        const A_Err result = Release(args...);
        return failure.code != A_Err_NONE ? failure.code : result;
    }
};

template <FunctionName Name, auto Release>
inline constexpr auto anyThreadRelease =
    &HostedAnswering<Name, HostThread::Any, &ReleaseThenAnswer<Release>::call>::call;

template <FunctionName Name, auto Release>
inline constexpr auto uiThreadRelease =
    &HostedAnswering<Name, HostThread::UserInterface, &ReleaseThenAnswer<Release>::call>::call;

// A user-interface-thread function that answers its planned failures itself.
template <FunctionName Name, auto Function>
inline constexpr auto uiThreadAnswering =
    &HostedAnswering<Name, HostThread::UserInterface, Function>::call;

}  // namespace sim
