#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace sim {

// qfsim scene FILE [COMP [SECONDS]]: reads a scene file as the simulated host does and
// prints the layer contexts a render call of the composition (the first one by default) at
// the time (0 by default) hands the renderer: layer, top-level layer, activity, opacity,
// bounds, layer time and world matrix. Non-zero when the scene can't be read.
int sceneCommand(const std::vector<std::wstring>& arguments, std::ostream& out);

}  // namespace sim
