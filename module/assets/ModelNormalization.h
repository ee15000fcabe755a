#pragma once
#include "assets/Mesh.h"
#include "assets/Model.h"

namespace qf {

// Checks a freshly built model and multiplies onto every part's transform the one uniform
// scale and translation that puts the model's box in the unit cube centred at the origin,
// its largest side exactly 1. Throws "Model has non-finite coordinates", "Model has no
// triangles" (no vertex, or no index, in any part) or "Model has zero size".
void normalizeModel(Model& model);

// Area-weighted vertex normals from the mesh's triangles, unit length, or (0, 0, -1) where
// they sum to nothing. Expects every normal to be (0, 0, 0) on entry.
void generateNormals(Mesh& mesh);

}  // namespace qf
