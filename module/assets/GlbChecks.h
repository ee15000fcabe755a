#pragma once
#include "assets/GlbFileAccess.h"
#include "assets/GlbLayout.h"
#include "assets/Model.h"
#include "assets/TinyGltf.h"

namespace qf {

// The GLB importer's checks between reading the layout and loading the buffers, in order:
// skins, animations (a warning), scene size, the number of buffers and images, buffer sizes and
// dependencies, Draco-compressed meshes, accessor limits, buffer-view bounds and accessor
// bounds. Throws the first failure's message; dependencies that pass are appended to the
// model.
void checkGlbBeforeLoading(const GlbLayout& layout, GlbExternalFiles& files, Model& model);

// The structural rules the loaded model must keep that the layout does not already hold:
// known component types, unsigned tightly packed scalar indices, scene roots without a parent.
bool glbPassesValidation(const tinygltf::Model& gltf, const GlbLayout& layout);

}  // namespace qf
