/*
 * Builds the matrices that place GLB nodes: each node's own transform, and its transform into
 * model space, found by multiplying local transforms up the parent chain the layout records.
 */
#include "assets/GlbNodeTransform.h"

#include <stdexcept>

#include "math/Matrix4.h"

namespace qf {

Matrix4 glbLocalTransform(const tinygltf::Node& node) {
    Matrix4 local;
    // Only a matrix of exactly 16 values is used; any other length falls back to scale, rotation
    // and translation.
    if (node.matrix.size() == 16) {
        for (int i = 0; i < 16; ++i) local[i] = static_cast<float>(node.matrix[i]);
        return local;
    }
    auto value = [](const std::vector<double>& values, size_t size, size_t i, float fallback) {
        return values.size() == size ? static_cast<float>(values[i]) : fallback;
    };
    const float sx = value(node.scale, 3, 0, 1), sy = value(node.scale, 3, 1, 1),
                sz = value(node.scale, 3, 2, 1);
    const float x = value(node.rotation, 4, 0, 0), y = value(node.rotation, 4, 1, 0),
                z = value(node.rotation, 4, 2, 0), w = value(node.rotation, 4, 3, 1);
    // Each column of the quaternion's rotation matrix is scaled by its own axis factor: with
    // quaternion (0, 0, 0, 1) and scale (2, 1, 1), the diagonal comes out as 2, 1, 1.
    local[0] = (1 - 2 * y * y - 2 * z * z) * sx;
    local[1] = (2 * x * y + 2 * z * w) * sx;
    local[2] = (2 * x * z - 2 * y * w) * sx;
    local[4] = (2 * x * y - 2 * z * w) * sy;
    local[5] = (1 - 2 * x * x - 2 * z * z) * sy;
    local[6] = (2 * y * z + 2 * x * w) * sy;
    local[8] = (2 * x * z + 2 * y * w) * sz;
    local[9] = (2 * y * z - 2 * x * w) * sz;
    local[10] = (1 - 2 * x * x - 2 * y * y) * sz;
    for (int i = 0; i < 3; ++i) local[12 + i] = value(node.translation, 3, i, 0);
    return local;
}

Matrix4 glbWorldTransform(const tinygltf::Model& gltf, const GlbLayout& layout, int node) {
    Matrix4 world;
    int steps = 0;
    // A negative parent ends the walk at the root. A chain of 128 nodes passes; the 129th step, or
    // any cycle, throws.
    for (int current = node; current >= 0; current = layout.nodes[current].parent) {
        if (++steps > kMaxGlbNodeChain) {
            throw std::runtime_error("GLB node hierarchy is cyclic or too deep");
        }
        world = world * glbLocalTransform(gltf.nodes[current]);
    }
    return world;
}

}  // namespace qf
