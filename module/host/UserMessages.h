#pragma once
// Messages shown to the user through the host's message box. User-interface thread.
#include <string>

namespace qf {

// Shows the message; a host that can't show it throws.
void showToUser(const std::string& message);

// Shows the message unless a QA folder is set (a test driver reads the log instead).
// Never throws.
void showUnlessQa(const std::string& message);

}  // namespace qf
