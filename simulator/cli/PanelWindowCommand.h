#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace sim {

// The command that shows the workspace panel as a user opens it: starts the module's code
// (linked into this program, since start-up does not register the panel), registers the
// panel, chooses Window > Kivo Drift, and prints what the real panel shows, filled from the
// stand-in script's panel data. Arguments: optionally a PNG file to save a screenshot of
// the panel into, and "--docked" to dock it in the main window instead of floating it.
// Returns 0 when the panel opened and painted, 1 otherwise, 2 for a usage error.
int panelWindowCommand(const std::vector<std::wstring>& arguments, std::ostream& out);

}  // namespace sim
