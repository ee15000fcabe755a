#pragma once
#include <filesystem>
#include <memory>

#include "assets/Model.h"

namespace qf {

// The one door to static models: imports the .obj or .glb file at `path` (absolute), or
// returns the cached model when neither the file nor any file it was built from has changed.
// Imports are serialised under the cache's lock; the model returned is immutable and shared.
// Throws one user-facing sentence on any failure.
std::shared_ptr<const Model> importModel(const std::filesystem::path& path);

}  // namespace qf
