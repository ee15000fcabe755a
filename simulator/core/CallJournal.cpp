#include "simulator/core/CallJournal.h"

#include "simulator/core/CallerScope.h"

namespace sim {

uint64_t CallJournal::begin(const std::string& function, std::string detail,
                            bool userInterfaceThread) {
    std::lock_guard lock(mutex_);
    const uint64_t sequence = first_ + entries_.size();
    entries_.push_back({sequence, function, std::move(detail), currentCaller(), userInterfaceThread,
                        A_Err_NONE});
    return sequence;
}

void CallJournal::finish(uint64_t sequence, A_Err result) {
    std::lock_guard lock(mutex_);
    if (sequence >= first_ && sequence - first_ < entries_.size()) {
        entries_[sequence - first_].result = result;
    }
}

void CallJournal::addProblem(std::string problem) {
    std::lock_guard lock(mutex_);
    problems_.push_back(std::move(problem));
}

std::vector<CallJournal::Entry> CallJournal::entries() const {
    std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

std::vector<std::string> CallJournal::functions() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const Entry& entry : entries_) out.push_back(entry.function);
    return out;
}

int CallJournal::count(const std::string& function) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const Entry& entry : entries_) count += entry.function == function;
    return count;
}

std::map<std::string, int> CallJournal::counts() const {
    std::lock_guard lock(mutex_);
    std::map<std::string, int> out;
    for (const Entry& entry : entries_) ++out[entry.function];
    return out;
}

std::vector<std::string> CallJournal::problems() const {
    std::lock_guard lock(mutex_);
    return problems_;
}

void CallJournal::clear() {
    std::lock_guard lock(mutex_);
    first_ += entries_.size();
    entries_.clear();
}

}  // namespace sim
