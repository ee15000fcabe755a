#pragma once
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

namespace qf {

// Work spread over the processors through the system's thread pool, whose threads outlive
// the call: starting a thread for each piece of work would cost more than many a piece.

// Splits [0, count) into at most one range per processor, none shorter than `grain` items,
// and runs `work(first, last)` on every range, the calling thread taking ranges too. Returns
// when all are done; the first exception a range threw is then rethrown.
void parallelFor(size_t count, size_t grain, const std::function<void(size_t, size_t)>& work);

// A function run on another thread while the caller goes on. `wait` returns when it has
// run, rethrowing what it threw; the destructor waits too, and swallows it.
class BackgroundWork {
public:
    explicit BackgroundWork(std::function<void()> work);
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    void wait();

    struct Pending;

private:
    std::unique_ptr<Pending> pending_;
};

}  // namespace qf
