#pragma once
#include <cstdint>
#include <vector>

namespace qf {

// The triangulation work an OBJ may ask for: the sum, over its faces of more than four
// corners, of the square of their corner count. Ear clipping costs about that much, so one
// face line of a few hundred thousand corners would otherwise stall the import for minutes.
constexpr uint64_t kMaxObjPolygonWork = uint64_t{1} << 28;

// The triangles an OBJ may hold once triangulated, as many as a GLB model may build.
constexpr uint64_t kMaxObjTriangles = 12000000;

// The positions ("v" lines) an OBJ may hold.
constexpr uint64_t kMaxObjPositions = 3000000;

// Scans the OBJ text before the parser builds anything from it, and throws past a budget, in
// this order: "OBJ polygons are too large to triangulate. Export triangles or quads", "OBJ
// model exceeds 12 million triangles", "OBJ exceeds 3 million source vertices".
void checkObjBudget(const std::vector<uint8_t>& objText);

}  // namespace qf
