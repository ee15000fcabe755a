#include "assets/ModelNormalization.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "render/Matrix4.h"

namespace qf {

void normalizeModel(Model& model) {
    float low[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
    float high[3] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                     std::numeric_limits<float>::lowest()};
    size_t vertexCount = 0;
    size_t indexCount = 0;
    for (const ModelPart& part : model.parts) {
        const Matrix4& m = part.transform;
        for (const Vertex& vertex : part.mesh->vertices) {
            const float x = vertex.position[0], y = vertex.position[1], z = vertex.position[2];
            float w = x * m[3] + y * m[7] + z * m[11] + m[15];
            if (!(std::fabs(w) > 1e-8f)) w = 1.0f;
            const float point[3] = {(x * m[0] + y * m[4] + z * m[8] + m[12]) / w,
                                    (x * m[1] + y * m[5] + z * m[9] + m[13]) / w,
                                    (x * m[2] + y * m[6] + z * m[10] + m[14]) / w};
            for (int axis = 0; axis < 3; ++axis) {
                if (!std::isfinite(point[axis])) {
                    throw std::runtime_error("Model has non-finite coordinates");
                }
                low[axis] = std::min(low[axis], point[axis]);
                high[axis] = std::max(high[axis], point[axis]);
            }
        }
        vertexCount += part.mesh->vertices.size();
        indexCount += part.mesh->indices.size();
    }
    // Vertices that no triangle uses would import a model that draws nothing.
    if (vertexCount == 0 || indexCount == 0) throw std::runtime_error("Model has no triangles");

    const float extent = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
    if (extent < 1e-10f) throw std::runtime_error("Model has zero size");

    const float scale = 1.0f / extent;
    Matrix4 normalization;
    normalization[0] = normalization[5] = normalization[10] = scale;
    for (int axis = 0; axis < 3; ++axis) {
        normalization[12 + axis] = -(low[axis] + high[axis]) / 2.0f * scale;
    }
    for (ModelPart& part : model.parts) {
        part.transform = part.transform * normalization;
    }
}

void generateNormals(Mesh& mesh) {
    auto& vertices = mesh.vertices;
    for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
        Vertex* corner[3] = {&vertices[mesh.indices[k]], &vertices[mesh.indices[k + 1]],
                             &vertices[mesh.indices[k + 2]]};
        const float* p0 = corner[0]->position;
        const float* p1 = corner[1]->position;
        const float* p2 = corner[2]->position;
        const float e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        const float e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                            e1[0] * e2[1] - e1[1] * e2[0]};
        for (Vertex* vertex : corner) {
            for (int axis = 0; axis < 3; ++axis) vertex->normal[axis] += n[axis];
        }
    }
    for (Vertex& vertex : vertices) {
        float* n = vertex.normal;
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length > 1e-8f) {
            const float inverse = 1.0f / length;
            for (int axis = 0; axis < 3; ++axis) n[axis] *= inverse;
        } else {
            n[0] = 0.0f;
            n[1] = 0.0f;
            n[2] = -1.0f;
        }
    }
}

}  // namespace qf
