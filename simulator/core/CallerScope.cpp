/*
 * Keeps a per-thread stack of caller names, pushed on construction and popped on destruction, so
 * scopes must end in reverse order.
 */
#include "simulator/core/CallerScope.h"

#include <vector>

namespace sim {

namespace {
thread_local std::vector<std::string> callers;
}

CallerScope::CallerScope(std::string caller) { callers.push_back(std::move(caller)); }

CallerScope::~CallerScope() { callers.pop_back(); }

std::string currentCaller() { return callers.empty() ? std::string() : callers.back(); }

}  // namespace sim
