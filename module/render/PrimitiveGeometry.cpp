/*
 * Generates the vertex and index data of the built-in shapes. The plane and cube are made of
 * quads, the sphere and torus share one (u, v) grid, and the cylinder is a side strip plus two
 * caps. Each helper offsets its indices by the vertex count when it starts, so pieces append one
 * after another into one mesh. Faces meeting at a hard edge get separate vertices, so normals stay
 * sharp there.
 */
#include "render/PrimitiveGeometry.h"

#include <cmath>
#include <cstdint>

namespace qf {

namespace {

// Single-precision pi; an angle 2 pi t is (t + t) * pi, so seams land on the same floats
// whichever shape computes them.
constexpr float pi = 3.1415927f;

float fullTurn(float t) { return (t + t) * pi; }

void push(Mesh& mesh, float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    mesh.vertices.push_back(Vertex{{x, y, z}, {nx, ny, nz}, {u, v}});
}

void pushTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Four corners sharing one normal, uv (0,0) (1,0) (1,1) (0,1), as two triangles.
void pushQuad(Mesh& mesh, const float (&corners)[4][3], float nx, float ny, float nz) {
    static constexpr float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Indices of this quad start after any vertices already in the mesh.
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (int i = 0; i < 4; ++i) {
        push(mesh, corners[i][0], corners[i][1], corners[i][2], nx, ny, nz, uv[i][0], uv[i][1]);
    }
    // Triangles (0,1,2) and (0,2,3) split the quad along the diagonal from corner 0 to corner 2.
    pushTriangle(mesh, base, base + 1, base + 2);
    pushTriangle(mesh, base, base + 2, base + 3);
}

// A grid of (rings + 1) rows of (segments + 1) vertices; `place` sets position and normal
// of each vertex from (u, v). The seam column repeats column 0 with u = 1.
template <class Place>
void buildGrid(Mesh& mesh, int segments, int rings, Place place) {
    for (int i = 0; i <= rings; ++i) {
        const float v = static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j <= segments; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(segments);
            Vertex vertex{{}, {}, {u, v}};
            place(u, v, vertex);
            mesh.vertices.push_back(vertex);
        }
    }
    // Vertices per grid row. E.g. segments 3 gives 4, so the vertex one ring on from a is a + 4.
    const auto row = static_cast<uint32_t>(segments + 1);
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            const auto a = static_cast<uint32_t>(i) * row + static_cast<uint32_t>(j);
            // Each cell (a, a+1, a+row, a+row+1) becomes two triangles sharing the a+1 to a+row
            // diagonal.
            pushTriangle(mesh, a, a + row, a + 1);
            pushTriangle(mesh, a + 1, a + row, a + row + 1);
        }
    }
}

// A flat disc at height y facing `ny` (-1 or 1): centre, then segments + 1 rim vertices.
void pushCap(Mesh& mesh, int segments, float y, float ny) {
    const auto centre = static_cast<uint32_t>(mesh.vertices.size());
    push(mesh, 0, y, 0, 0, ny, 0, 0.5f, 0.5f);
    for (int j = 0; j <= segments; ++j) {
        const float t = fullTurn(static_cast<float>(j) / static_cast<float>(segments));
        const float c = std::cos(t), s = std::sin(t);
        // The rim has radius 0.5; its uv maps the disc into the unit square, centred at (0.5,
        // 0.5).
        push(mesh, 0.5f * c, y, 0.5f * s, 0, ny, 0, 0.5f * c + 0.5f, 0.5f * s + 0.5f);
    }
    // A fan from the centre. The last rim vertex repeats the first at angle 2 pi, which closes the
    // disc.
    for (uint32_t k = 0; k < static_cast<uint32_t>(segments); ++k) {
        pushTriangle(mesh, centre, centre + 1 + k, centre + 2 + k);
    }
}

}  // namespace

void buildPlane(Mesh& mesh) {
    // One quad in the z = 0 plane, facing -z.
    const float corners[4][3] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    pushQuad(mesh, corners, 0, 0, -1);
}

// Six separate quads, 24 vertices and 36 indices, so each face keeps its own flat normal and full
// 0..1 uv.
void buildCube(Mesh& mesh) {
    constexpr float h = 0.5f;
    const float front[4][3] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}};
    const float back[4][3] = {{h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}};
    const float left[4][3] = {{-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}};
    const float right[4][3] = {{h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}};
    const float bottom[4][3] = {{-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}};
    const float top[4][3] = {{-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}};
    pushQuad(mesh, front, 0, 0, -1);
    pushQuad(mesh, back, 0, 0, 1);
    pushQuad(mesh, left, -1, 0, 0);
    pushQuad(mesh, right, 1, 0, 0);
    pushQuad(mesh, bottom, 0, -1, 0);
    pushQuad(mesh, top, 0, 1, 0);
}

void buildSphere(Mesh& mesh, int segments, int rings) {
    buildGrid(mesh, segments, rings, [](float u, float v, Vertex& vertex) {
        // phi runs 0 to pi over v, and y = -cos(phi) / 2, so v = 0 is the bottom pole at y -0.5
        // and v = 1 the top at 0.5. The normal is the unit direction; the position is half of it.
        const float theta = fullTurn(u), phi = v * pi;
        const float n[3] = {std::cos(theta) * std::sin(phi), -std::cos(phi), std::sin(theta) * std::sin(phi)};
        for (int k = 0; k < 3; ++k) {
            vertex.normal[k] = n[k];
            vertex.position[k] = 0.5f * n[k];
        }
    });
}

void buildTorus(Mesh& mesh, int segments, int rings) {
    buildGrid(mesh, segments, rings, [](float u, float v, Vertex& vertex) {
        const float a = fullTurn(u), b = fullTurn(v);
        // A ring of radius 0.35 with a tube of radius 0.15: the outer edge reaches 0.5 and the
        // height spans -0.15 to 0.15, inside the unit cube.
        const float r = 0.35f + 0.15f * std::cos(b);
        vertex.position[0] = r * std::cos(a);
        vertex.position[1] = 0.15f * std::sin(b);
        vertex.position[2] = r * std::sin(a);
        vertex.normal[0] = std::cos(a) * std::cos(b);
        vertex.normal[1] = std::sin(b);
        vertex.normal[2] = std::sin(a) * std::cos(b);
    });
}

void buildCylinder(Mesh& mesh, int segments) {
    // Side vertices come in bottom/top pairs, so pair j starts at index 2j; their normals are
    // horizontal.
    for (int j = 0; j <= segments; ++j) {
        const float u = static_cast<float>(j) / static_cast<float>(segments);
        const float t = fullTurn(u);
        const float c = std::cos(t), s = std::sin(t);
        push(mesh, 0.5f * c, -0.5f, 0.5f * s, c, 0, s, u, 0);
        push(mesh, 0.5f * c, 0.5f, 0.5f * s, c, 0, s, u, 1);
    }
    // k steps over pairs: bottom k, top k+1, next bottom k+2 and next top k+3 form one side quad.
    for (uint32_t k = 0; k < 2 * static_cast<uint32_t>(segments); k += 2) {
        pushTriangle(mesh, k, k + 1, k + 2);
        pushTriangle(mesh, k + 2, k + 1, k + 3);
    }
    // Caps follow the 2 * (segments + 1) side vertices with vertices of their own, facing down and
    // up.
    pushCap(mesh, segments, -0.5f, -1);
    pushCap(mesh, segments, 0.5f, 1);
}

}  // namespace qf
