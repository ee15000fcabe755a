/*
 * Records the suites the simulated host offers, keyed by name and version, and answers the
 * module's acquire and release calls. A static basic-suite table forwards those calls to the
 * current host's registry. Each entry holds a table, a fault mode and a hold count. Every call is
 * logged as an event under one mutex, so the checks made afterwards can read the events, the
 * unreleased holds and the releases of suites that were not held.
 */
#include "simulator/SuiteRegistry.h"

#include "simulator/HostState.h"

namespace sim {

namespace {
constexpr SPErr kSuiteNotFound = 1;
constexpr SPErr kSuiteNotHeld = 2;

std::string describe(const std::string& name, int32_t version) {
    return name + " v" + std::to_string(version);
}
}  // namespace

void SuiteRegistry::add(const std::string& name, int32_t version, const void* table) {
    std::lock_guard lock(mutex_);
    // operator[] creates the entry when it is absent, so add, makeMissing and answerNull can be
    // called in any order without losing one another's setting.
    suites_[{name, version}].table = table;
}

void SuiteRegistry::makeMissing(const std::string& name, int32_t version) {
    std::lock_guard lock(mutex_);
    suites_[{name, version}].answer = Answer::Missing;
}

void SuiteRegistry::answerNull(const std::string& name, int32_t version) {
    std::lock_guard lock(mutex_);
    suites_[{name, version}].answer = Answer::Null;
}

SPErr SuiteRegistry::acquire(const char* name, int32_t version, const void** table) {
    std::lock_guard lock(mutex_);
    auto it = suites_.find({name, version});
    SPErr result = kSuiteNotFound;
    // An entry made only by makeMissing or answerNull has no table and answers "not found";
    // answerNull takes effect only once a table has been added.
    if (it != suites_.end() && it->second.table != nullptr &&
        it->second.answer != Answer::Missing) {
        result = 0;
        // A null table "succeeds" without anything being held.
        const bool null = it->second.answer == Answer::Null;
        *table = null ? nullptr : it->second.table;
        // A null answer is not counted as held, so a later release of that suite is recorded as a
        // problem.
        if (!null) ++it->second.held;
    }
    // Failed acquisitions are logged too, together with their error.
    events_.push_back({true, name, version, result});
    return result;
}

SPErr SuiteRegistry::release(const char* name, int32_t version) {
    std::lock_guard lock(mutex_);
    auto it = suites_.find({name, version});
    SPErr result = 0;
    // A release of an unknown suite, or one more than were acquired, returns kSuiteNotHeld and
    // leaves the count at zero.
    if (it == suites_.end() || it->second.held == 0) {
        result = kSuiteNotHeld;
        problems_.push_back("released without holding: " + describe(name, version));
    } else {
        --it->second.held;
    }
    events_.push_back({false, name, version, result});
    return result;
}

std::vector<SuiteRegistry::Event> SuiteRegistry::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::string> SuiteRegistry::unreleased() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [key, entry] : suites_) {
        if (entry.held > 0) {
            out.push_back(describe(key.first, key.second) + " x" + std::to_string(entry.held));
        }
    }
    return out;
}

std::vector<std::string> SuiteRegistry::problems() const {
    std::lock_guard lock(mutex_);
    return problems_;
}

int SuiteRegistry::acquisitions(const std::string& name) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    // Counts every acquire attempt, failed ones included, across all versions of the name.
    for (const Event& event : events_) count += event.acquire && event.name == name;
    return count;
}

SPBasicSuite* basicSuiteTable() {
    // One function-local table shared by every host: the captureless lambdas convert to plain
    // function pointers, and each call looks up currentHost() when it runs, so the table does not
    // depend on any single host.
    static SPBasicSuite table{
        [](const char* name, int32_t version, const void** suite) {
            return currentHost().suites.acquire(name, version, suite);
        },
        [](const char* name, int32_t version) {
            return currentHost().suites.release(name, version);
        },
    };
    return &table;
}

}  // namespace sim
