/*
 * Runs the OBJ budget scan as background work and gates the parser's reads behind it. Scan threads
 * report each chunk's counts through counted, which releases chunks strictly in order while the
 * running total stays within budget. underflow blocks the reading thread on the shared mutex and
 * condition variable until more bytes are released or the scan ends. waitForScan rethrows a scan
 * failure or the budget message for the full total.
 */
#include "assets/BudgetedObjStream.h"

#include <algorithm>
#include <stdexcept>

namespace qf {

namespace {

// Small enough that the parser waits only for the first chunk's count, large enough that
// handing chunks over costs nothing beside counting them.
constexpr size_t kChunkBytes = size_t{256} << 10;

}  // namespace

BudgetedObjStream::Gate::Gate(std::span<const uint8_t> text)
    : text_(text), chunks_((text.size() + kChunkBytes - 1) / kChunkBytes) {
    // An empty get area sends the first read to underflow, so nothing is read before a chunk is
    // released.
    setg(textAt(0), textAt(0), textAt(0));
}

char* BudgetedObjStream::Gate::textAt(size_t offset) const {
    // The get area is only ever read.
    return const_cast<char*>(reinterpret_cast<const char*>(text_.data())) + offset;
}

size_t BudgetedObjStream::Gate::releasedBytes() const {
    // Clamped because the last chunk is shorter: with all three chunks of a 600 KiB text released
    // this gives 600 KiB, not 768.
    return std::min(released_ * kChunkBytes, text_.size());
}

bool BudgetedObjStream::Gate::counted(size_t chunk, const ObjWorkload& workload) {
    std::lock_guard lock(mutex_);
    chunks_[chunk] = workload;
    // Chunks may be counted out of order, so only the unbroken run from the first unreleased chunk
    // is released and a later chunk waits for its predecessors.
    while (!overBudget_ && released_ < chunks_.size() && chunks_[released_]) {
        ObjWorkload next = releasedWorkload_;
        next += *chunks_[released_];
        // The chunk that would carry the total over budget stays unreleased, and once this flag is
        // set no further chunk is released.
        if (objBudgetProblem(next)) {
            overBudget_ = true;
            break;
        }
        releasedWorkload_ = next;
        ++released_;
    }
    changed_.notify_all();
    // False asks the scan to stop once the stream is being destroyed.
    return !abandoned_;
}

void BudgetedObjStream::Gate::scanEnded(std::exception_ptr failure) {
    std::lock_guard lock(mutex_);
    scanEnded_ = true;
    scanFailure_ = failure;
    changed_.notify_all();
}

ObjWorkload BudgetedObjStream::Gate::waitForScan() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return scanEnded_; });
    if (scanFailure_) std::rethrow_exception(scanFailure_);
    ObjWorkload total;
    for (const auto& chunk : chunks_) {
        if (chunk) total += *chunk;
    }
    if (const char* problem = objBudgetProblem(total)) throw std::runtime_error(problem);
    return total;
}

void BudgetedObjStream::Gate::abandon() {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
}

BudgetedObjStream::Gate::int_type BudgetedObjStream::Gate::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const size_t offset = static_cast<size_t>(gptr() - eback());
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return releasedBytes() > offset || scanEnded_; });
        const size_t end = releasedBytes();
        if (end > offset) {
            setg(textAt(0), textAt(offset), textAt(end));
            return traits_type::to_int_type(*gptr());
        }
    }
    // Counted to the end: all the text was handed over, or the budget's message goes.
    waitForScan();
    return traits_type::eof();
}

BudgetedObjStream::BudgetedObjStream(std::span<const uint8_t> text)
    : std::istream(nullptr), gate_(text), scan_([this, text] {
          std::exception_ptr failure;
          try {
              measureObjChunks(text, kChunkBytes, [this](size_t chunk, const ObjWorkload& workload) {
                  return gate_.counted(chunk, workload);
              });
          } catch (...) {
              failure = std::current_exception();
          }
          gate_.scanEnded(failure);
      }) {
    rdbuf(&gate_);
    // What the gate throws reaches the reader through the stream's own calls too.
    exceptions(std::ios::badbit);
}

// Sets the flag that counted returns, so a scan still running is told to stop at its next report.
BudgetedObjStream::~BudgetedObjStream() { gate_.abandon(); }

ObjWorkload BudgetedObjStream::checkBudget() { return gate_.waitForScan(); }

}  // namespace qf
