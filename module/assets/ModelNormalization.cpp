/*
 * Fits an imported model into the unit cube and builds smooth vertex normals. normalizeModel
 * measures the box of every part's placed vertices in ranges that may run on several threads,
 * merges the range boxes under a lock, checks the result, then appends one scale-and-translate
 * matrix to every part. generateNormals sums face normals into corners, then scales each sum to
 * unit length.
 */
#include "assets/ModelNormalization.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>

#include "assets/ParallelWork.h"
#include "math/Matrix4.h"

namespace qf {

namespace {

// One box per range of up to 65,536 vertices, so the lock is taken once per range, not once per
// vertex.
constexpr size_t kVerticesPerRange = size_t{1} << 16;

// Starts inverted, low at the largest float and high at the lowest, so the first point sets both
// sides and an empty box merges as nothing.
struct Bounds {
    float low[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
    float high[3] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                     std::numeric_limits<float>::lowest()};
    bool finite = true;

    void add(float x, float y, float z) {
        // x - x is 0 for every finite x and NaN for infinities and NaN.
        finite &= (x - x == 0.0f) & (y - y == 0.0f) & (z - z == 0.0f);
        low[0] = std::min(low[0], x);
        low[1] = std::min(low[1], y);
        low[2] = std::min(low[2], z);
        high[0] = std::max(high[0], x);
        high[1] = std::max(high[1], y);
        high[2] = std::max(high[2], z);
    }

    void add(const Bounds& other) {
        finite &= other.finite;
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], other.low[axis]);
            high[axis] = std::max(high[axis], other.high[axis]);
        }
    }
};

// The w terms of the row-vector product sit at indices 3, 7, 11 and 15, and are compared exactly.
bool isAffine(const Matrix4& m) { return m[3] == 0 && m[7] == 0 && m[11] == 0 && m[15] == 1; }

// The box of vertices [first, last) of the mesh placed by `m`. Without a projective part w is
// 1 for every finite point, so the division is left out.
Bounds placedBounds(const Vertex* vertices, size_t first, size_t last, const Matrix4& m) {
    Bounds bounds;
    if (isAffine(m)) {
        for (size_t i = first; i < last; ++i) {
            const float x = vertices[i].position[0], y = vertices[i].position[1],
                        z = vertices[i].position[2];
            bounds.add(x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13],
                       x * m[2] + y * m[6] + z * m[10] + m[14]);
        }
        return bounds;
    }
    for (size_t i = first; i < last; ++i) {
        const float x = vertices[i].position[0], y = vertices[i].position[1],
                    z = vertices[i].position[2];
        float w = x * m[3] + y * m[7] + z * m[11] + m[15];
        // The negated test also catches NaN: a w that is NaN or within 1e-8 of zero becomes 1, so
        // the point is kept undivided.
        if (!(std::fabs(w) > 1e-8f)) w = 1.0f;
        bounds.add((x * m[0] + y * m[4] + z * m[8] + m[12]) / w,
                   (x * m[1] + y * m[5] + z * m[9] + m[13]) / w,
                   (x * m[2] + y * m[6] + z * m[10] + m[14]) / w);
    }
    return bounds;
}

}  // namespace

void normalizeModel(Model& model) {
    Bounds bounds;
    size_t vertexCount = 0;
    size_t indexCount = 0;
    std::mutex boundsMutex;
    for (const ModelPart& part : model.parts) {
        const auto& vertices = part.mesh->vertices;
        // Min and max ignore merge order, so the box is the same however the ranges are split or
        // in whatever order they finish.
        parallelFor(vertices.size(), kVerticesPerRange, [&](size_t first, size_t last) {
            const Bounds placed = placedBounds(vertices.data(), first, last, part.transform);
            std::lock_guard lock(boundsMutex);
            bounds.add(placed);
        });
        vertexCount += part.mesh->vertices.size();
        indexCount += part.mesh->indices.size();
    }
    if (!bounds.finite) throw std::runtime_error("Model has non-finite coordinates");
    // Vertices that no triangle uses would import a model that draws nothing.
    if (vertexCount == 0 || indexCount == 0) throw std::runtime_error("Model has no triangles");

    const float* low = bounds.low;
    const float* high = bounds.high;
    // A box from (-2, 0, 0) to (2, 1, 3) has sides 4, 1 and 3, giving extent 4 and scale 0.25.
    const float extent = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
    if (extent < 1e-10f) throw std::runtime_error("Model has zero size");

    const float scale = 1.0f / extent;
    Matrix4 normalization;
    normalization[0] = normalization[5] = normalization[10] = scale;
    for (int axis = 0; axis < 3; ++axis) {
        // Centres the scaled box: centre (0, 0.5, 1.5) at scale 0.25 gives translation (0, -0.125,
        // -0.375).
        normalization[12 + axis] = -(low[axis] + high[axis]) / 2.0f * scale;
    }
    for (ModelPart& part : model.parts) {
        // As the right-hand factor it follows the part's own placement, acting on the same placed
        // points the box was measured from.
        part.transform = part.transform * normalization;
    }
}

void generateNormals(Mesh& mesh) {
    auto& vertices = mesh.vertices;
    // A trailing one or two indices that complete no triangle are left out.
    for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
        Vertex* corner[3] = {&vertices[mesh.indices[k]], &vertices[mesh.indices[k + 1]],
                             &vertices[mesh.indices[k + 2]]};
        const float* p0 = corner[0]->position;
        const float* p1 = corner[1]->position;
        const float* p2 = corner[2]->position;
        const float e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        const float e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        // The cross product is twice the triangle's area long, which weights faces by area, and it
        // points by winding: corners (0,0,0), (1,0,0), (0,1,0) give (0, 0, 1).
        const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                            e1[0] * e2[1] - e1[1] * e2[0]};
        for (Vertex* vertex : corner) {
            // Accumulates onto the stored normal, which is why every normal must start at zero.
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
            // Unused vertices, and corners whose face normals cancel or vanish, get the fixed (0,
            // 0, -1).
            n[0] = 0.0f;
            n[1] = 0.0f;
            n[2] = -1.0f;
        }
    }
}

}  // namespace qf
