#pragma once
#include <filesystem>

#include "assets/CopyVerifier.h"

namespace qf {

// Copies `source` to `target` in a new collection folder, unless an earlier copy is there
// already, and proves the copy byte for byte. A copy that differs is removed, so nothing
// stays in the collection under the original's name that is not the original. Throws
// "Cannot copy <source>: <reason>" when the copy fails, and "Collected asset byte
// verification failed for <source>: <what differed>" when it differs.
void copyCollectedFile(const std::filesystem::path& source, const std::filesystem::path& target,
                       CopyVerifier& verifier);

}  // namespace qf
