#pragma once
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "hostapi/basic_suite.h"

namespace sim {

// The suites the host offers, by name and version, with every acquisition and release on
// record. Faults: a suite can be missing, or "succeed" with a null table.
class SuiteRegistry {
public:
    struct Event {
        bool acquire;  // false: a release
        std::string name;
        int32_t version;
        SPErr result;
    };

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

    SPErr acquire(const char* name, int32_t version, const void** table);
    SPErr release(const char* name, int32_t version);

    std::vector<Event> events() const;
    // Suites acquired and not yet released, as "name v<version> x<count>".
    std::vector<std::string> unreleased() const;
    // Releases of a suite that was not held.
    std::vector<std::string> problems() const;
    int acquisitions(const std::string& name) const;

private:
    using Key = std::pair<std::string, int32_t>;
    enum class Answer { Table, Missing, Null };
    struct Entry {
        const void* table = nullptr;
        Answer answer = Answer::Table;
        int held = 0;
    };
    mutable std::mutex mutex_;
    std::map<Key, Entry> suites_;
    std::vector<Event> events_;
    std::vector<std::string> problems_;
};

// The basic suite handed to the module; its calls go to the registry of the current host.
SPBasicSuite* basicSuiteTable();

}  // namespace sim
