#include "simulator/core/AnsweringTime.h"

#include <x86intrin.h>

#include "simulator/core/HostState.h"

namespace sim {

namespace {

thread_local int openSpans = 0;

// Shorter than this since the host was made, the counter's rate is measured over a wait.
constexpr std::chrono::milliseconds shortestRateInterval{20};

}  // namespace

AnsweringTime::AnsweringTime() : madeAt_(std::chrono::steady_clock::now()), madeAtTicks_(ticks()) {}

uint64_t AnsweringTime::ticks() { return __rdtsc(); }

double AnsweringTime::ticksPerNanosecond() const {
    auto now = std::chrono::steady_clock::now();
    while (now - madeAt_ < shortestRateInterval) now = std::chrono::steady_clock::now();
    const uint64_t nowTicks = ticks();
    const double elapsed = std::chrono::duration<double, std::nano>(now - madeAt_).count();
    return static_cast<double>(nowTicks - madeAtTicks_) / elapsed;
}

int64_t AnsweringTime::nanoseconds() const {
    return static_cast<int64_t>(static_cast<double>(ticks_.load()) / ticksPerNanosecond());
}

double AnsweringTime::milliseconds(uint64_t ticks) const {
    return static_cast<double>(ticks) / ticksPerNanosecond() / 1e6;
}

AnsweringSpan::AnsweringSpan() : start_(AnsweringTime::ticks()), outermost_(openSpans++ == 0) {}

AnsweringSpan::~AnsweringSpan() {
    --openSpans;
    if (!outermost_) return;
    // Found before the end is read: only the addition itself falls outside the span.
    AnsweringTime& answering = currentHost().answering;
    answering.add(AnsweringTime::ticks() - start_);
}

}  // namespace sim
