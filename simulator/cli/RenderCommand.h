#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace sim {

// qfsim render SCENE PNG [COMP [SECONDS]] [--frames N] [--depth 8|16|32]: starts the module
// in the simulated host, opens the scene file and has the module render frames of the
// composition (the first one by default) from the time (0 by default) into a world of the
// depth (8 bits by default), writes each to a PNG file and prints where it is and how long
// the render call's phases took. One frame goes to PNG; N frames, one frame duration apart,
// to PNG's name with -0000, -0001, ..., all in one host with one project open, so the
// module's caches carry over from frame to frame. When a frame fails it prints what the
// host would show the user and returns non-zero, as it does for anything the module left
// undone; usage errors return 2.
int renderCommand(const std::vector<std::wstring>& arguments, std::ostream& out);

}  // namespace sim
