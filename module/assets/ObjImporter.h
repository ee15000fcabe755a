#pragma once
#include <filesystem>
#include <string>

#include "assets/ModelBuild.h"

namespace qf {

// Imports a Wavefront OBJ with its material libraries and base-colour textures: one part per
// shape and material, each with its own de-duplicated mesh keyed `assetKey` + ":" + shape +
// ":" + material id, flipped in Y and normalised. Called with the model cache's lock held.
ModelBuild importObjModel(const std::filesystem::path& objPath, const std::string& assetKey);

// The perceptual roughness of an MTL material: Pr clamped to 0.045..1 when positive, else
// sqrt(2 / (Ns + 2)) clamped likewise; a shininess at or below -2 (or NaN) gives 1.
float objMaterialRoughness(float pr, float ns);

}  // namespace qf
