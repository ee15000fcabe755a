/*
 * Schedules faults for the host's calls. Per-function plans are keyed by function name, and
 * host-call plans count calls across all functions. A plan's nthCall is stored relative to the
 * calls already made when it is set, and 0 means every call. onCall counts each call, then returns
 * the first matching per-function plan, else a matching host-call plan, else a value-initialised
 * Failure.
 */
#include "simulator/core/FaultPlan.h"

namespace sim {

void FaultPlan::failCall(const std::string& function, int nthCall, A_Err code,
                         std::string message) {
    std::lock_guard lock(mutex_);
    // With Foo already called 4 times, nthCall 2 fires on Foo's sixth call. Indexing counts_
    // creates a zero count for a function not yet called.
    plans_.emplace(function, Plan{nthCall == 0 ? 0 : counts_[function] + nthCall,
                                  Failure{code, std::move(message)}});
}

void FaultPlan::replaceReply(const std::string& function, int nthCall, std::string reply) {
    std::lock_guard lock(mutex_);
    plans_.emplace(function, Plan{nthCall == 0 ? 0 : counts_[function] + nthCall,
                                  Failure{A_Err_NONE, std::move(reply), true}});
}

void FaultPlan::answerErrorText(const std::string& function, int nthCall, std::string text) {
    std::lock_guard lock(mutex_);
    plans_.emplace(function, Plan{nthCall == 0 ? 0 : counts_[function] + nthCall,
                                  Failure{A_Err_NONE, std::move(text), false, true}});
}

void FaultPlan::failHostCall(int nthCall, A_Err code) {
    std::lock_guard lock(mutex_);
    hostCallPlans_.push_back(Plan{hostCalls_ + nthCall, Failure{code, {}}});
}

void FaultPlan::clear() {
    std::lock_guard lock(mutex_);
    // Plans are dropped but counts kept, so plans set later still count from the calls already
    // made.
    plans_.clear();
    hostCallPlans_.clear();
}

FaultPlan::Failure FaultPlan::onCall(const std::string& function) {
    std::lock_guard lock(mutex_);
    // Counts rise before matching, so the nth call compares against n, and every call is counted
    // whether or not it fails.
    const int count = ++counts_[function];
    const int hostCall = ++hostCalls_;
    auto [first, last] = plans_.equal_range(function);
    for (auto it = first; it != last; ++it) {
        // Per-function plans are checked before host-call plans, and within a function the first
        // matching plan in range order wins.
        if (it->second.nthCall == 0 || it->second.nthCall == count) return it->second.failure;
    }
    for (const Plan& plan : hostCallPlans_) {
        if (plan.nthCall == hostCall) return plan.failure;
    }
    return {};
}

int FaultPlan::callCount(const std::string& function) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(function);
    return it == counts_.end() ? 0 : it->second;
}

int FaultPlan::hostCallCount() const {
    std::lock_guard lock(mutex_);
    return hostCalls_;
}

}  // namespace sim
