#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "hostapi/types.h"

namespace sim {

// The calls the module made to the host, in the order the calls began: a test checks the
// order of calls against it, counts them per function, and finds calls made on the wrong
// thread. A render call of the host begins a new stretch of the journal: it keeps in order
// the calls from the latest render call on (all of them when there was none), so a process
// that renders frame after frame holds one frame's calls, not every call of its life. The
// counts per function and the problems reach back to the start (or to `clear`).
class CallJournal {
public:
    struct Entry {
        uint64_t sequence;
        std::string function;
        std::string detail;   // the suite name and version for suite acquisitions
        std::string caller;   // the host's call into the module it happened in ("" outside any)
        bool userInterfaceThread;
        A_Err result;
    };
    // When a call ran, on the time-stamp counter (AnsweringTime::ticks), and the host's
    // answering time so far (AnsweringTime::answeredTicks) when it began.
    struct Timing {
        const char* function;
        uint64_t began;
        uint64_t ended;  // when its answer was ready; `began` until then
        uint64_t answeredBefore;
    };

    // `function` names the call for the process's life (a literal). Returns the entry's
    // sequence number, for `finish`.
    uint64_t begin(const char* function, std::string detail, bool userInterfaceThread, uint64_t answeredBefore);
    void finish(uint64_t sequence, A_Err result);
    void addProblem(std::string problem);

    // The host begins a render call: the calls before it leave the ordered record.
    void beginRenderCall();
    // The sequence number the next call will have.
    uint64_t nextSequence() const;

    std::vector<Entry> entries() const;
    // The times of the calls from `sequence` on that the journal still holds, in order.
    void visitTimings(uint64_t sequence, const std::function<void(const Timing&)>& visit) const;
    // The functions called, in order ("AcquireSuite" and "ReleaseSuite" included).
    std::vector<std::string> functions() const;
    int count(const std::string& function) const;
    std::map<std::string, int> counts() const;
    // Functions of a user-interface-thread suite called from another thread, and the like.
    std::vector<std::string> problems() const;
    // Forgets the calls and their counts (the problems stay).
    void clear();

private:
    // One call as held: the texts point into `texts_`, so a call costs a few words.
    struct Record {
        Timing timing;
        const std::string* detail;
        const std::string* caller;
        bool userInterfaceThread;
        A_Err result;
    };
    Entry entryOf(uint64_t sequence, const Record& record) const;
    void dropRecords();

    mutable std::mutex mutex_;
    uint64_t first_ = 0;  // sequence number of records_.front()
    std::deque<Record> records_;
    std::unordered_set<std::string> texts_;  // the details and callers of the records held
    std::map<std::string, int, std::less<>> counts_;
    std::vector<std::string> problems_;
};

}  // namespace sim
