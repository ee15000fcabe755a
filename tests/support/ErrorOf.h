#pragma once
#include <functional>
#include <stdexcept>
#include <string>

namespace qftest {

// The message of the runtime error the action throws, or "(no error)".
inline std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace qftest
