#pragma once
#include <cstdint>
#include <filesystem>

namespace qf {

// Serves one file-driven script request from the QA folder, if one waits: "request.jsx" is
// renamed "running.jsx", run, answered in "result.txt" or "error.txt", renamed
// "completed-<tick>.jsx" and confirmed in "done.flag". User-interface thread, from the idle
// hook; never throws.
void runQaRequest();

}  // namespace qf

namespace qf {

// The first of "completed-<tick>.jsx", "completed-<tick>-1.jsx", ... in `folder` that no
// file holds, so that requests finishing within one tick keep their own names.
std::filesystem::path completedRequestName(const std::filesystem::path& folder, uint64_t tick);

}  // namespace qf
