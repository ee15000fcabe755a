#pragma once
// The panel's buttons that work natively before they reach the script: a model or texture
// chosen in the open-file dialog and proven to load, and the project collected into a new
// folder. Each ends by refreshing the panel and showing the script's answer. User-interface
// thread, with COM initialised; throws on failure, a cancelled dialog ends quietly.
#include "ui/PanelState.h"

namespace qf {

// Import model (or, with `relink`, Relink): Quillform.assignModel / relinkModel.
void assignModelFromFile(PanelState& state, bool relink);

// Texture: Quillform.assignTexture.
void assignTextureFromFile(PanelState& state);

// Collect: the script's asset list copied into "Kivo Drift Collected <tick>" in a folder the
// user picks, then Quillform.collectApply.
void collectProjectFromPanel(PanelState& state);

}  // namespace qf
