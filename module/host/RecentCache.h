#pragma once
// Values kept across frames under keys that say exactly what they were made from, bounded by
// weight in two generations: what is stored or found goes into the newer one; once the newer
// one's weight would pass the limit it becomes the older and the old older one is dropped.
// So everything used since the last turn stays, and the cache never weighs more than twice
// its limit.
#include <cstddef>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace qf {

template <class Key, class Value, class Hash = std::hash<Key>>
class RecentCache {
public:
    explicit RecentCache(size_t weightLimit) : weightLimit_(weightLimit) {}

    // The value stored under `key`, or null.
    const Value* find(const Key& key) {
        if (const auto found = newer_.find(key); found != newer_.end()) return &found->second.value;
        const auto old = older_.find(key);
        if (old == older_.end()) return nullptr;
        Entry entry = std::move(old->second);
        older_.erase(old);
        return &store(key, std::move(entry));
    }

    // Stores `value` under `key`, replacing what was there; a value heavier than the limit
    // alone is not kept.
    void insert(const Key& key, Value value, size_t weight) {
        older_.erase(key);
        if (weight <= weightLimit_) store(key, {std::move(value), weight});
    }

private:
    struct Entry {
        Value value;
        size_t weight = 0;
    };

    const Value& store(const Key& key, Entry entry) {
        if (newerWeight_ + entry.weight > weightLimit_ && !newer_.empty()) {
            older_ = std::move(newer_);
            newer_.clear();
            newerWeight_ = 0;
        }
        if (const auto found = newer_.find(key); found != newer_.end()) newerWeight_ -= found->second.weight;
        newerWeight_ += entry.weight;
        return newer_.insert_or_assign(key, std::move(entry)).first->second.value;
    }

    size_t weightLimit_;
    std::unordered_map<Key, Entry, Hash> newer_, older_;
    size_t newerWeight_ = 0;
};

// A RecentCache for the whole process, on any thread: each look-up and store under its lock.
template <class Key, class Value, class Hash = std::hash<Key>>
class SharedRecentCache {
public:
    explicit SharedRecentCache(size_t weightLimit) : cache_(weightLimit) {}

    std::optional<Value> find(const Key& key) {
        std::lock_guard lock(mutex_);
        const Value* found = cache_.find(key);
        return found ? std::optional<Value>(*found) : std::nullopt;
    }

    void insert(const Key& key, Value value, size_t weight) {
        std::lock_guard lock(mutex_);
        cache_.insert(key, std::move(value), weight);
    }

private:
    std::mutex mutex_;
    RecentCache<Key, Value, Hash> cache_;
};

}  // namespace qf
