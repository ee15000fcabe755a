#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace sim {

// The command that shows the module's allocation-progress window as the companion script
// drives it: loads and starts the module with a main window, lets the idle hook run, then
// has the stand-in script begin the window at 0 of 12 objects, update it to 5 of 12 and end
// it, printing what the real window showed at each step. Arguments: optionally a PNG file
// to save a screenshot of the window into after the update. Returns 0 when every step went
// as the script asked, 1 otherwise, 2 for a usage error.
int progressWindowCommand(const std::vector<std::wstring>& arguments, std::ostream& out);

}  // namespace sim
