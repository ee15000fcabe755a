#include "ui/AssetActions.h"

#include <stdexcept>

namespace qf {

// The asset dialogs are not part of this build yet: refuse clearly rather than pretend.
void performAssetAction(HWND, uint32_t, uint32_t, const ScriptEvaluator&) {
    throw std::runtime_error("Asset actions are not available in this build of Kivo Drift.");
}

}  // namespace qf
