#pragma once
#include <memory>
#include <string>

#include "assets/Mesh.h"

namespace qf {

// The shared mesh of a built-in shape ("cube", "plane", "sphere", "torus", "cylinder") at a
// tessellation, built once per key "name:segments:rings" and kept for the life of the module.
// Segments are clamped to 3..256 and rings to 2..128 before they enter the key. Throws
// std::runtime_error "Unsupported primitive: <name>" for any other name.
std::shared_ptr<const Mesh> primitiveMesh(const std::string& name, int segments, int rings);

}  // namespace qf
