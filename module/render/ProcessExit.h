#pragma once

namespace qf {

// True while the process is ending and the module is being detached as part of it. Objects
// of other libraries must not be released then: their own code may already be gone.
bool processIsExiting();

}  // namespace qf
