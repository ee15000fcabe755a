#pragma once
#include "assets/GlbLayout.h"
#include "assets/TinyGltf.h"
#include "math/Matrix4.h"

namespace qf {

// The longest parent chain a GLB node may have, the node itself included.
constexpr int kMaxGlbNodeChain = 128;

// A node's own transform: its matrix when it has one, else scale, then rotation (the
// quaternion as stored), then translation.
Matrix4 glbLocalTransform(const tinygltf::Node& node);

// The node's transform into the model's space: its local transform times its parent's, up to
// the root. Throws "GLB node hierarchy is cyclic or too deep" past 128 nodes in the chain.
Matrix4 glbWorldTransform(const tinygltf::Model& gltf, const GlbLayout& layout, int node);

}  // namespace qf
