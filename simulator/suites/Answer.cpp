/*
 * Holds the checks behind Answer: each lookup or conversion that fails records a reason in the
 * host's call log and keeps only the first error code, so a suite function can run several checks
 * and test failed() once. The project is taken when the Answer is built, so one call answers from
 * a single project. timeOf turns seconds back into a host time.
 */
#include "simulator/suites/Answer.h"

#include <algorithm>
#include <cmath>

#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"

namespace sim {

// Holds the shared project for the whole call.
Answer::Answer() : project_(currentHost().project()) {}

A_Err Answer::refuse(A_Err code, const std::string& why) {
    if (!why.empty()) {
        // The problem is prefixed with the host function being called, followed by "was given" and
        // the reason.
        currentHost().calls.addProblem(std::string(currentHostFunction()) + " was given " + why);
    }
    // Later refusals add their reason but keep the first code.
    if (error_ == A_Err_NONE) error_ = code;
    return error_;
}

HandleTable& Answer::handles() { return currentHost().handles; }

const char* Answer::function() { return currentHostFunction(); }

bool Answer::dispose(const void* handle, HandleKind kind) {
    // The handle table records its own reason, so refuse gets an empty one and adds nothing more.
    if (handles().dispose(handle, kind, function())) return true;
    refuse(kHostErrorBadHandle, {});
    return false;
}

const Layer* Answer::layer(AEGP_LayerH handle) {
    const Layer* found = project_->layer(handle);
    if (found == nullptr) refuse(kHostErrorBadHandle, handle ? "an unknown layer" : "a null layer");
    return found;
}

const Item* Answer::item(AEGP_ItemH handle) {
    const Item* found = project_->item(handle);
    if (found == nullptr) refuse(kHostErrorBadHandle, handle ? "an unknown item" : "a null item");
    return found;
}

const Composition* Answer::comp(AEGP_CompH handle) {
    const Composition* found = project_->comp(handle);
    if (found == nullptr) {
        refuse(kHostErrorBadHandle, handle ? "an unknown composition" : "a null composition");
    }
    return found;
}

double Answer::seconds(const A_Time* time) {
    if (time == nullptr) {
        refuse(kHostErrorBadArgument, "a null time");
        return 0;
    }
    if (time->scale == 0) {
        refuse(kHostErrorBadArgument, "a time of scale 0");
        return 0;
    }
    // Example: {value 3, scale 2} gives 1.5 seconds.
    return static_cast<double>(time->value) / time->scale;
}

A_Time timeOf(double seconds, A_u_long scale) {
    // A time the scale can't hold exactly goes in microseconds, while they fit.
    constexpr double kMicroseconds = 1e6;
    const double exact = seconds * scale;
    // Example: 1.5 s at scale 24 is exactly 36, kept as {36, 24}; 0.01 s at scale 24 is 0.24, so
    // it becomes {10000, 1000000}. Microseconds are used only while seconds times 1e6 fits a
    // signed 32-bit value, which is about 2147 s.
    if (std::abs(exact - std::round(exact)) > 1e-6 && std::abs(seconds * kMicroseconds) < 2147483647.0) {
        return {static_cast<A_long>(std::round(seconds * kMicroseconds)), 1000000};
    }
    // Otherwise the rounded value is clamped to the A_long range, so times out of range saturate
    // instead of overflowing.
    const double value = std::clamp(std::round(exact), -2147483648.0, 2147483647.0);
    return {static_cast<A_long>(value), scale};
}

}  // namespace sim
