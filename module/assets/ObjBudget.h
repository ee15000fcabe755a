#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace qf {

// The triangulation work an OBJ may ask for: the sum, over its faces of more than four
// corners, of the square of their corner count. Ear clipping costs about that much, so one
// face line of a few hundred thousand corners would otherwise stall the import for minutes.
constexpr uint64_t kMaxObjPolygonWork = uint64_t{1} << 28;

// The triangles an OBJ may hold once triangulated, as many as a GLB model may build.
constexpr uint64_t kMaxObjTriangles = 12000000;

// The positions ("v" lines) an OBJ may hold.
constexpr uint64_t kMaxObjPositions = 3000000;

// What an OBJ text asks of the parser, counted by its lines as the parser splits them: after
// a line's leading blanks, a "v" or "f" followed by a blank makes it a position or a face, and
// a face's corners are the words after the "f" up to the line's end or a NUL byte.
struct ObjWorkload {
    uint64_t polygonWork = 0;  // corners squared, over faces of more than four corners
    uint64_t triangles = 0;    // corners less two, over faces of three corners or more
    uint64_t positions = 0;

    ObjWorkload& operator+=(const ObjWorkload& other) {
        polygonWork += other.polygonWork;
        triangles += other.triangles;
        positions += other.positions;
        return *this;
    }
};

// Counts the text chunk by chunk on the available processors: calls `counted(chunk,
// workload)` for the lines that start in each chunk of `chunkBytes` bytes, on several threads
// at once, each thread's chunks in order. A false result stops the counting early.
void measureObjChunks(std::span<const uint8_t> objText, size_t chunkBytes,
                      const std::function<bool(size_t, const ObjWorkload&)>& counted);

// The whole text's workload, counted in chunks of `chunkBytes`.
ObjWorkload measureObjWorkload(std::span<const uint8_t> objText,
                               size_t chunkBytes = size_t{1} << 20);

// The message of the first budget a workload is over, in this order: "OBJ polygons are too
// large to triangulate. Export triangles or quads", "OBJ model exceeds 12 million triangles",
// "OBJ exceeds 3 million source vertices"; null within every budget.
const char* objBudgetProblem(const ObjWorkload& workload);

// Measures the OBJ text and throws the message of the first budget it is over.
void checkObjBudget(std::span<const uint8_t> objText);

}  // namespace qf
