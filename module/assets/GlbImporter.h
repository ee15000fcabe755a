#pragma once
#include <filesystem>
#include <string>

#include "assets/ModelBuild.h"

namespace qf {

// Imports a binary glTF 2.0 file of static, uncompressed triangles: one part per primitive of
// every node that carries a mesh, placed by the node's world transform, flipped in Y and
// normalised. Called with the model cache's lock held.
ModelBuild importGlbModel(const std::filesystem::path& glbPath, const std::string& assetKey);

}  // namespace qf
