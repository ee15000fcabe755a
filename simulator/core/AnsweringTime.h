#pragma once
// The simulated host's time answering the module's calls, kept for benchmarks that set the
// module's own work apart from the host's. Each call is timed by the processor's time-stamp
// counter: reading it costs about 10 ns, where the system clock costs about 100 ns under
// Wine, and what a clock read costs outside the span it measures would otherwise be charged
// to the module on every call.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace sim {

class AnsweringTime {
public:
    AnsweringTime();

    static uint64_t ticks();
    void add(uint64_t ticks) {
        ticks_ += ticks;
        ++answers_;
    }
    // The whole time so far, converted at the counter's rate measured against the steady
    // clock since the host was made.
    int64_t nanoseconds() const;
    // The whole time so far in the counter's ticks (comparable with a span timed by `ticks()`
    // on the same thread), and a span of ticks in milliseconds.
    uint64_t answeredTicks() const { return ticks_; }
    double milliseconds(uint64_t ticks) const;
    // The calls timed so far (suite releases among them).
    uint64_t answers() const { return answers_; }

private:
    double ticksPerNanosecond() const;

    std::atomic<uint64_t> ticks_{0};
    std::atomic<uint64_t> answers_{0};
    std::chrono::steady_clock::time_point madeAt_;
    uint64_t madeAtTicks_;
};

// Times one answer of the host, from the first thing it does to the last; only the outermost
// span of a thread counts, so a host function that calls another is not timed twice.
class AnsweringSpan {
public:
    AnsweringSpan();
    ~AnsweringSpan();
    AnsweringSpan(const AnsweringSpan&) = delete;
    AnsweringSpan& operator=(const AnsweringSpan&) = delete;

private:
    uint64_t start_;
    bool outermost_;
};

}  // namespace sim
