#pragma once
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <istream>
#include <mutex>
#include <optional>
#include <span>
#include <streambuf>
#include <vector>

#include "assets/ObjBudget.h"
#include "assets/ParallelWork.h"

namespace qf {

// An input stream over an OBJ's bytes that hands its reader only text the budget scan has
// passed. The scan runs on other threads while the parser reads, chunk by chunk from the
// start: the parser gets a chunk once every line begun up to its end is counted and the counts
// so far are within the budget, so a file over the budget is never read past the point where
// it went over. A read that would go past it throws the budget's message once the whole text
// is counted; a text within the budget reads to its end. The bytes must outlive the stream.
class BudgetedObjStream : public std::istream {
public:
    explicit BudgetedObjStream(std::span<const uint8_t> text);
    ~BudgetedObjStream() override;
    BudgetedObjStream(const BudgetedObjStream&) = delete;
    BudgetedObjStream& operator=(const BudgetedObjStream&) = delete;

    // Waits until the whole text is counted and throws the message of the first budget it is
    // over. Whatever else went wrong while reading, a text over the budget fails with that.
    ObjWorkload checkBudget();

    // The offset in the text of the next byte the reader takes.
    size_t bytesRead() const { return gate_.readOffset(); }

private:
    class Gate : public std::streambuf {
    public:
        explicit Gate(std::span<const uint8_t> text);

        // Called from the scan's threads.
        bool counted(size_t chunk, const ObjWorkload& workload);
        void scanEnded(std::exception_ptr failure);

        ObjWorkload waitForScan();
        void abandon();
        size_t readOffset() const { return static_cast<size_t>(gptr() - eback()); }

    protected:
        int_type underflow() override;

    private:
        size_t releasedBytes() const;
        char* textAt(size_t offset) const;

        std::span<const uint8_t> text_;
        std::mutex mutex_;
        std::condition_variable changed_;
        std::vector<std::optional<ObjWorkload>> chunks_;
        size_t released_ = 0;        // chunks handed to the reader
        ObjWorkload releasedWorkload_;  // their counts
        bool overBudget_ = false;    // the chunks so far are over it: none is released any more
        bool scanEnded_ = false;
        bool abandoned_ = false;
        std::exception_ptr scanFailure_;
    };

    Gate gate_;
    BackgroundWork scan_;  // last: it ends before the gate goes
};

}  // namespace qf
