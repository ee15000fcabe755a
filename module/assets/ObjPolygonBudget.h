#pragma once
#include <cstdint>
#include <vector>

namespace qf {

// The triangulation work an OBJ may ask for: the sum, over its faces of more than four
// corners, of the square of their corner count. Ear clipping costs about that much, so one
// face line of a few hundred thousand corners would otherwise stall the import for minutes.
constexpr uint64_t kMaxObjPolygonWork = uint64_t{1} << 28;

// Scans the OBJ text's face lines; throws "OBJ polygons are too large to triangulate. Export
// triangles or quads" past the budget.
void checkObjPolygonBudget(const std::vector<uint8_t>& objText);

}  // namespace qf
