#pragma once
#include <mutex>
#include <optional>
#include <string>

namespace qf {

// A text worked out on first use and kept, for values derived from an immutable object. Safe
// to ask from several threads at once: the first caller works it out, the others wait. A copy
// or an assignment starts empty, since the object around it was copied in order to be changed.
class OnceString {
public:
    OnceString() = default;
    OnceString(const OnceString&) {}
    OnceString& operator=(const OnceString&) {
        std::lock_guard lock(mutex_);
        value_.reset();
        return *this;
    }

    // The kept text, or make() the first time. The reference stays valid as long as this
    // object is neither destroyed nor assigned to.
    template <class Make>
    const std::string& get(Make&& make) const {
        std::lock_guard lock(mutex_);
        if (!value_) value_ = make();
        return *value_;
    }

private:
    mutable std::mutex mutex_;
    mutable std::optional<std::string> value_;
};

}  // namespace qf
