#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace sim {

// qfsim strips FOLDER [WIDTH]: applies the module's three effects to a precomposition layer
// ("Sprites") of a small project, draws each one's title strip as the effect-controls panel
// does (WIDTH pixels wide, 320 by default), prints each display list and paints it into
// FOLDER as "controller.png", "modifier.png" and "zone.png". Non-zero when a draw fails or
// the module leaves something behind.
int stripsCommand(const std::vector<std::wstring>& arguments, std::ostream& out);

}  // namespace sim
