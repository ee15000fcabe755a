/*
 * Records the module's calls under one mutex. Each Record keeps pointers to detail and caller
 * strings interned in texts_. A call's sequence number is first_ plus its index, and first_ only
 * grows: dropping records advances it, so an old sequence can never point at a newer record. begin
 * appends and returns the sequence; finish later fills in the result and end time if the record is
 * still held. counts_ survive beginRenderCall but not clear, and problems_ survive both.
 */
#include "simulator/core/CallJournal.h"

#include "simulator/core/AnsweringTime.h"
#include "simulator/core/CallerScope.h"

namespace sim {

uint64_t CallJournal::begin(const char* function, std::string detail, bool userInterfaceThread,
                            uint64_t answeredBefore) {
    // The tick count is read before the caller lookup and the lock, so any wait for the lock falls
    // inside the call's recorded span.
    const uint64_t began = AnsweringTime::ticks();
    std::string caller = currentCaller();
    std::lock_guard lock(mutex_);
    const uint64_t sequence = first_ + records_.size();
    // Inserting a duplicate text returns the existing element. Pointers to set elements stay valid
    // across rehashing, which is why texts_ is only cleared together with records_.
    const std::string* detailText = &*texts_.insert(std::move(detail)).first;
    const std::string* callerText = &*texts_.insert(std::move(caller)).first;
    records_.push_back({{function, began, began, answeredBefore}, detailText, callerText, userInterfaceThread, A_Err_NONE});
    auto counted = counts_.find(function);
    // The transparent comparator lets find take the const char* directly, so a string key is built
    // only the first time a function is seen.
    if (counted == counts_.end()) counted = counts_.emplace(function, 0).first;
    ++counted->second;
    return sequence;
}

void CallJournal::finish(uint64_t sequence, A_Err result) {
    const uint64_t ended = AnsweringTime::ticks();
    std::lock_guard lock(mutex_);
    // A sequence dropped by a render call, or one never issued, is ignored. Checking >= first_
    // first keeps the unsigned subtraction from wrapping.
    if (sequence >= first_ && sequence - first_ < records_.size()) {
        Record& record = records_[sequence - first_];
        record.result = result;
        record.timing.ended = ended;
    }
}

void CallJournal::addProblem(std::string problem) {
    std::lock_guard lock(mutex_);
    problems_.push_back(std::move(problem));
}

// The caller must already hold mutex_. Dropping ten records held from sequence 0 sets first_ to
// 10.
void CallJournal::dropRecords() {
    first_ += records_.size();
    records_.clear();
    texts_.clear();
}

void CallJournal::beginRenderCall() {
    std::lock_guard lock(mutex_);
    dropRecords();
}

uint64_t CallJournal::nextSequence() const {
    std::lock_guard lock(mutex_);
    return first_ + records_.size();
}

CallJournal::Entry CallJournal::entryOf(uint64_t sequence, const Record& record) const {
    return {sequence, record.timing.function, *record.detail, *record.caller, record.userInterfaceThread,
            record.result};
}

std::vector<CallJournal::Entry> CallJournal::entries() const {
    std::lock_guard lock(mutex_);
    std::vector<Entry> out;
    out.reserve(records_.size());
    for (size_t i = 0; i < records_.size(); ++i) out.push_back(entryOf(first_ + i, records_[i]));
    return out;
}

void CallJournal::visitTimings(uint64_t sequence, const std::function<void(const Timing&)>& visit) const {
    std::lock_guard lock(mutex_);
    // With first_ 10 and sequence 12, the visit starts at index 2. A sequence older than first_
    // starts at the front, and one past the end visits nothing.
    for (size_t i = sequence > first_ ? sequence - first_ : 0; i < records_.size(); ++i) visit(records_[i].timing);
}

std::vector<std::string> CallJournal::functions() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(records_.size());
    for (const Record& record : records_) out.push_back(record.timing.function);
    return out;
}

int CallJournal::count(const std::string& function) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(function);
    return it == counts_.end() ? 0 : it->second;
}

std::map<std::string, int> CallJournal::counts() const {
    std::lock_guard lock(mutex_);
    return {counts_.begin(), counts_.end()};
}

std::vector<std::string> CallJournal::problems() const {
    std::lock_guard lock(mutex_);
    return problems_;
}

void CallJournal::clear() {
    std::lock_guard lock(mutex_);
    dropRecords();
    // Counts are reset here but problems_ stays, unlike beginRenderCall, which keeps the counts.
    counts_.clear();
}

}  // namespace sim
