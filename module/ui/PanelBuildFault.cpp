/*
 * A scoped test object stores a control count and a message in file-level state. The check that
 * control creation runs throws once that count is reached. A count of 0 turns it off.
 */
#include "ui/PanelBuildFault.h"

#include <stdexcept>

namespace qf {

namespace {
size_t failAfter = 0;  // 0: no failure injected
const char* failMessage = "";
}  // namespace

void failPanelBuildIfInjected(size_t controlsMade) {
    if (failAfter != 0 && controlsMade == failAfter) throw std::runtime_error(failMessage);
}

ScopedPanelBuildFailure::ScopedPanelBuildFailure(size_t afterControls, const char* message) {
    failAfter = afterControls;
    failMessage = message;
}

// Only the count is reset, since 0 alone disables the check.
ScopedPanelBuildFailure::~ScopedPanelBuildFailure() { failAfter = 0; }

}  // namespace qf
