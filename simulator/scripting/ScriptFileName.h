#pragma once

struct duk_hthread;

namespace sim {

// Defines `$.fileName`: the file of the script that is running, as `$.evalFile` named it;
// empty for script text the host was handed directly.
void installScriptFileName(duk_hthread* ctx);

}  // namespace sim
