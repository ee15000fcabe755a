/*
 * Implements the suite registry and the fixed set of basic suite tables the module calls through.
 * Each of the 64 tables holds a pair of template functions bound to one slot number, so a call
 * arriving through a table names its caller by that number. Those functions reach the current
 * host, journal the call and pass it to acquire or release. Callers are opened and closed around
 * each host call into the module. Each acquire or release that reaches the registry is recorded as
 * an event under the mutex.
 */
#include "simulator/core/SuiteRegistry.h"

#include <array>
#include <stdexcept>

#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"

namespace sim {

namespace {
// Nonzero results returned to the module: 1 when a suite can't be acquired, 2 when a release
// doesn't match a holding.
constexpr SPErr kSuiteNotFound = 1;
constexpr SPErr kSuiteNotHeld = 2;
// Slot 0 belongs to the module's own caller, which leaves 63 slots for the host's calls.
constexpr int kCallerSlots = 64;

std::string describe(const std::string& name, int32_t version) {
    // For example, name "Foo" and version 2 give "Foo v2".
    return name + " v" + std::to_string(version);
}

// The basic suite of each caller slot is a table of its own: the module's calls carry no
// pointer to the table they came through, so each slot has its own pair of functions.
template <int Slot>
SPErr acquireThrough(const char* name, int32_t version, const void** table) {
    // Timed from here: the journal's description is the host's work too.
    const AnsweringSpan answering;
    HostCall call("AcquireSuite", HostThread::Any, describe(name ? name : "", version));
    // When the host call reports a failure code, that code is returned without asking the
    // registry, so this attempt records no event and no acquisition count.
    if (call.failure().code != A_Err_NONE) return call.finish(call.failure().code);
    return call.finish(currentHost().suites.acquire(Slot, name, version, table));
}

template <int Slot>
SPErr releaseThrough(const char* name, int32_t version) {
    const AnsweringSpan answering;
    HostState& host = currentHost();
    // Release is journalled directly rather than through HostCall, so no failure code is consulted
    // and the release always reaches the registry.
    const uint64_t sequence =
        host.calls.begin("ReleaseSuite", describe(name ? name : "", version),
                         host.isUserInterfaceThread(), host.answering.answeredTicks());
    const SPErr result = host.suites.release(Slot, name, version);
    host.calls.finish(sequence, result);
    return result;
}

template <int... Slots>
std::array<SPBasicSuite, sizeof...(Slots)> makeTables(std::integer_sequence<int, Slots...>) {
    // Expands to one SPBasicSuite per slot; for example, index 5 holds acquireThrough<5> and
    // releaseThrough<5>.
    return {SPBasicSuite{&acquireThrough<Slots>, &releaseThrough<Slots>}...};
}

std::array<SPBasicSuite, kCallerSlots>& tables() {
    // A function-local static, built once and shared by every host; the slot functions reach the
    // right registry through currentHost().
    static std::array<SPBasicSuite, kCallerSlots> all =
        makeTables(std::make_integer_sequence<int, kCallerSlots>{});
    return all;
}

}  // namespace

SuiteRegistry::SuiteRegistry() : callers_(kCallerSlots) {
    // The module's slot is open from the start, and openCaller's ring never hands it out.
    callers_[kModuleCaller].name = "module";
    callers_[kModuleCaller].open = true;
}

void SuiteRegistry::add(const std::string& name, int32_t version, const void* table) {
    std::lock_guard lock(mutex_);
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

int SuiteRegistry::openCaller(const std::string& caller) {
    std::lock_guard lock(mutex_);
    // Slots are reused round the ring, so a dead basic suite stays dead for a long while.
    for (int tries = 0; tries < kCallerSlots; ++tries) {
        const int slot = nextCaller_;
        // Wraps from 63 back to 1, skipping slot 0: with nextCaller_ at 63, slot 63 is tried and
        // the next try starts at 1.
        nextCaller_ = nextCaller_ + 1 == kCallerSlots ? 1 : nextCaller_ + 1;
        if (!callers_[slot].open) {
            // A fresh Caller drops any holdings left from the slot's previous use.
            callers_[slot] = Caller{caller, true, {}};
            return slot;
        }
    }
    // Reached only when all 63 host slots are open at once.
    throw std::runtime_error("simulator: too many calls into the module at once");
}

void SuiteRegistry::closeCaller(int caller) {
    std::lock_guard lock(mutex_);
    Caller& slot = callers_.at(caller);
    // Each suite with a positive count yields one line, however many times it is held.
    for (const auto& [key, count] : slot.held) {
        if (count > 0) {
            problems_.push_back(slot.name + " returned holding " + describe(key.first, key.second));
        }
    }
    slot.held.clear();
    // From here on, callerFor refuses calls made through this slot's basic suite.
    slot.open = false;
}

// at throws std::out_of_range for a slot outside 0..63.
SPBasicSuite* SuiteRegistry::basicSuite(int caller) const { return &tables().at(caller); }

SuiteRegistry::Caller* SuiteRegistry::callerFor(int caller, const char* function,
                                                const char* name) {
    Caller& slot = callers_.at(caller);
    if (slot.open) return &slot;
    problems_.push_back(std::string(function) + " of " + (name ? name : "") +
                        " through the basic suite of " + slot.name + ", which has returned");
    return nullptr;
}

SPErr SuiteRegistry::acquire(int caller, const char* name, int32_t version, const void** table) {
    std::lock_guard lock(mutex_);
    Caller* slot = callerFor(caller, "AcquireSuite", name);
    // The name is read even when the slot is closed, so the event still names the dead caller.
    const std::string callerName = callers_.at(caller).name;
    auto it = suites_.find({name ? name : "", version});
    SPErr result = kSuiteNotFound;
    // Success needs an open slot, a registered table and an answer other than Missing. If
    // answerNull is set on a suite that was never added, the table stays null, so that acquire
    // fails with 1.
    if (slot != nullptr && it != suites_.end() && it->second.table != nullptr &&
        it->second.answer != Answer::Missing) {
        result = 0;
        // A null table "succeeds" without anything being held.
        const bool null = it->second.answer == Answer::Null;
        *table = null ? nullptr : it->second.table;
        // Only a real table counts as held, so a null answer needs no matching release.
        if (!null) ++slot->held[it->first];
    }
    // The event and the per-name count are kept for failed acquires too.
    events_.push_back({true, name ? name : "", version, result, callerName});
    ++acquisitions_[events_.back().name];
    return result;
}

SPErr SuiteRegistry::release(int caller, const char* name, int32_t version) {
    std::lock_guard lock(mutex_);
    const std::string callerName = callers_.at(caller).name;
    Caller* slot = callerFor(caller, "ReleaseSuite", name);
    const Key key{name ? name : "", version};
    SPErr result = 0;
    if (slot == nullptr) {
        result = kSuiteNotHeld;
    } else if (slot->held[key] == 0) {
        result = kSuiteNotHeld;
        problems_.push_back("released without holding: " + describe(key.first, key.second));
    } else {
        --slot->held[key];
    }
    events_.push_back({false, key.first, version, result, callerName});
    return result;
}

void SuiteRegistry::beginRenderCall() {
    std::lock_guard lock(mutex_);
    // acquisitions_ and problems_ are left as they are, so per-suite counts run from the start.
    events_.clear();
}

std::vector<SuiteRegistry::Event> SuiteRegistry::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::string> SuiteRegistry::unreleased() const {
    std::lock_guard lock(mutex_);
    std::map<Key, int> held;
    // Holdings are summed over every slot, the module's own included; closed slots are empty after
    // closeCaller.
    for (const Caller& caller : callers_) {
        for (const auto& [key, count] : caller.held) held[key] += count;
    }
    std::vector<std::string> out;
    for (const auto& [key, count] : held) {
        if (count > 0) out.push_back(describe(key.first, key.second) + " x" + std::to_string(count));
    }
    return out;
}

std::vector<std::string> SuiteRegistry::problems() const {
    std::lock_guard lock(mutex_);
    return problems_;
}

int SuiteRegistry::acquisitions(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = acquisitions_.find(name);
    return it == acquisitions_.end() ? 0 : it->second;
}

int SuiteRegistry::acquisitions(const std::string& name, const std::string& caller) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const Event& event : events_) {
        // The bool adds as 0 or 1; only events since the last beginRenderCall are counted.
        count += event.acquire && event.name == name && event.caller == caller;
    }
    return count;
}

// Always slot 0, the table that stays valid for the module's whole life.
SPBasicSuite* basicSuiteTable() { return &tables()[SuiteRegistry::kModuleCaller]; }

}  // namespace sim
