#include "assets/ParallelWork.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace qf {

namespace {

// Callbacks submitted to the pool, each run as often as it was submitted unless cancelled.
// Destroying the object waits until every submitted run has returned, so no callback outlives
// what it uses.
class PoolRuns {
public:
    explicit PoolRuns(std::function<void()> run) : run_(std::move(run)) {
#ifdef _WIN32
        work_ = CreateThreadpoolWork(&PoolRuns::callback, this, nullptr);
#endif
    }
    ~PoolRuns() { waitAll(false); }
    PoolRuns(const PoolRuns&) = delete;
    PoolRuns& operator=(const PoolRuns&) = delete;

    // Runs `run` once more on a pool thread; without a pool, on a thread of its own.
    void submit() {
#ifdef _WIN32
        if (work_) {
            SubmitThreadpoolWork(work_);
            return;
        }
#endif
        try {
            threads_.emplace_back(run_);
        } catch (const std::system_error&) {
            run_();  // no thread to be had: the caller runs it
        }
    }

    // Waits for the runs that started; with `cancelPending` those that have not started yet
    // never will.
    void waitAll(bool cancelPending) {
#ifdef _WIN32
        if (work_) {
            WaitForThreadpoolWorkCallbacks(work_, cancelPending ? TRUE : FALSE);
            CloseThreadpoolWork(work_);
            work_ = nullptr;
        }
#endif
        for (std::thread& thread : threads_) thread.join();
        threads_.clear();
    }

private:
#ifdef _WIN32
    static void CALLBACK callback(PTP_CALLBACK_INSTANCE, void* self, PTP_WORK) {
        static_cast<PoolRuns*>(self)->run_();
    }
    PTP_WORK work_ = nullptr;
#endif
    std::function<void()> run_;
    std::vector<std::thread> threads_;
};

}  // namespace

void parallelFor(size_t count, size_t grain, const std::function<void(size_t, size_t)>& work) {
    const size_t processors = std::max(1u, std::thread::hardware_concurrency());
    const size_t ranges = std::clamp<size_t>(count / std::max<size_t>(grain, 1), 1, processors);
    if (ranges == 1) {
        work(0, count);
        return;
    }
    // Every runner, the caller included, takes the next range until none is left, so a pool
    // thread that starts late finds the work done.
    std::atomic<size_t> next{0};
    std::vector<std::exception_ptr> failures(ranges);
    auto runRanges = [&] {
        for (size_t range; (range = next++) < ranges;) {
            try {
                work(count * range / ranges, count * (range + 1) / ranges);
            } catch (...) {
                failures[range] = std::current_exception();
            }
        }
    };
    {
        PoolRuns runs(runRanges);
        for (size_t helper = 1; helper < ranges; ++helper) runs.submit();
        runRanges();
        // Every range is taken: a run that has not started would find nothing left.
        runs.waitAll(true);
    }
    for (const auto& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

struct BackgroundWork::Pending {
    std::function<void()> work;
    std::exception_ptr failure;
    PoolRuns runs;

    explicit Pending(std::function<void()> function)
        : work(std::move(function)), runs([this] {
              try {
                  work();
              } catch (...) {
                  failure = std::current_exception();
              }
          }) {}
};

BackgroundWork::BackgroundWork(std::function<void()> work)
    : pending_(std::make_unique<Pending>(std::move(work))) {
    pending_->runs.submit();
}

BackgroundWork::~BackgroundWork() { pending_->runs.waitAll(false); }

void BackgroundWork::wait() {
    pending_->runs.waitAll(false);
    if (pending_->failure) std::rethrow_exception(std::exchange(pending_->failure, nullptr));
}

}  // namespace qf
