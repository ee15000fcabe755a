#pragma once
#include <cstddef>

namespace qf {

// Throws the injected failure once `controlsMade` controls of a panel exist; nothing when
// no failure is injected. User-interface thread.
void failPanelBuildIfInjected(size_t controlsMade);

// Test hook: while it lives, building a panel's controls throws std::runtime_error with
// `message` right after control number `afterControls` (1 is the first) is made.
class ScopedPanelBuildFailure {
public:
    ScopedPanelBuildFailure(size_t afterControls, const char* message);
    ~ScopedPanelBuildFailure();
    ScopedPanelBuildFailure(const ScopedPanelBuildFailure&) = delete;
    ScopedPanelBuildFailure& operator=(const ScopedPanelBuildFailure&) = delete;
};

}  // namespace qf
