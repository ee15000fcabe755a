#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace sim {

// qfsim render SCENE PNG [COMP [SECONDS]]: starts the module in the simulated host, opens the
// scene file and has the module render one frame of the composition (the first one by
// default) at the time (0 by default) into an 8-bit buffer, then writes it to the PNG file
// and prints where it is. When the frame fails it prints what the host would show the user
// and returns non-zero, as it does for anything the module left undone.
int renderCommand(const std::vector<std::wstring>& arguments, std::ostream& out);

}  // namespace sim
