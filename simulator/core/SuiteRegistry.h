#pragma once
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "hostapi/basic_suite.h"

namespace sim {

// The suites the host offers, by name and version, with acquisitions and releases on record:
// in order from the latest render call of the host on (as the call journal keeps its calls),
// counted per suite from the start. Each of the host's calls into the module (its start, each render call, each
// effect call) hands the module a basic suite of its own, so a test can tell which one a
// suite was acquired through, and a basic suite used after its call ended is caught.
// Faults: a suite can be missing, or "succeed" with a null table.
class SuiteRegistry {
public:
    struct Event {
        bool acquire;  // false: a release
        std::string name;
        int32_t version;
        SPErr result;
        std::string caller;  // whose basic suite it went through
    };

    // The basic suite the module keeps from its start for its whole life.
    static constexpr int kModuleCaller = 0;

    SuiteRegistry();

    void add(const std::string& name, int32_t version, const void* table);
    template <typename Suite>
    void add(const Suite* table) {
        add(SuiteTraits<Suite>::name, SuiteTraits<Suite>::version, table);
    }

    void makeMissing(const std::string& name, int32_t version);
    void answerNull(const std::string& name, int32_t version);
    template <typename Suite>
    void makeMissing() { makeMissing(SuiteTraits<Suite>::name, SuiteTraits<Suite>::version); }
    template <typename Suite>
    void answerNull() { answerNull(SuiteTraits<Suite>::name, SuiteTraits<Suite>::version); }

    // A basic suite for one call of the host into the module, named for the journal.
    int openCaller(const std::string& caller);
    // The call has returned: suites it still holds are reported, and its basic suite is dead.
    void closeCaller(int caller);
    SPBasicSuite* basicSuite(int caller) const;

    SPErr acquire(int caller, const char* name, int32_t version, const void** table);
    SPErr release(int caller, const char* name, int32_t version);

    // The host begins a render call: the events before it leave the ordered record.
    void beginRenderCall();

    std::vector<Event> events() const;
    // Suites acquired and not yet released, as "name v<version> x<count>".
    std::vector<std::string> unreleased() const;
    // Releases of a suite that was not held, suites a call returned holding, dead basic suites.
    std::vector<std::string> problems() const;
    int acquisitions(const std::string& name) const;
    // Acquisitions of a suite through one caller's basic suite, among the events held.
    int acquisitions(const std::string& name, const std::string& caller) const;

private:
    using Key = std::pair<std::string, int32_t>;
    enum class Answer { Table, Missing, Null };
    struct Entry {
        const void* table = nullptr;
        Answer answer = Answer::Table;
    };
    struct Caller {
        std::string name;
        bool open = false;
        std::map<Key, int> held;
    };
    Caller* callerFor(int caller, const char* function, const char* name);

    mutable std::mutex mutex_;
    std::map<Key, Entry> suites_;
    std::vector<Caller> callers_;
    int nextCaller_ = 1;
    std::vector<Event> events_;
    std::map<std::string, int, std::less<>> acquisitions_;  // by suite name
    std::vector<std::string> problems_;
};

// The module's basic suite of the current host.
SPBasicSuite* basicSuiteTable();

}  // namespace sim
