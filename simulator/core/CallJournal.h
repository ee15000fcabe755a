#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "hostapi/types.h"

namespace sim {

// Every call the module made to the host, in the order the calls began: a test checks the
// order of calls against it, counts them per function, and finds calls made on the wrong
// thread.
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

    // Returns the entry's sequence number, for `finish`.
    uint64_t begin(const std::string& function, std::string detail, bool userInterfaceThread);
    void finish(uint64_t sequence, A_Err result);
    void addProblem(std::string problem);

    std::vector<Entry> entries() const;
    // The functions called, in order ("AcquireSuite" and "ReleaseSuite" included).
    std::vector<std::string> functions() const;
    int count(const std::string& function) const;
    std::map<std::string, int> counts() const;
    // Functions of a user-interface-thread suite called from another thread, and the like.
    std::vector<std::string> problems() const;
    void clear();

private:
    mutable std::mutex mutex_;
    uint64_t first_ = 0;  // sequence number of entries_.front()
    std::deque<Entry> entries_;
    std::vector<std::string> problems_;
};

}  // namespace sim
