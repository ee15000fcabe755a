/*
 * Counts the corners of each face line in one pass over the text. It throws once the summed
 * squares of the counts of faces with more than four corners exceed kMaxObjPolygonWork.
 */
#include "assets/ObjPolygonBudget.h"

#include <stdexcept>

namespace qf {

namespace {

bool isBlank(uint8_t c) { return c == ' ' || c == '\t'; }
bool isLineEnd(uint8_t c) { return c == '\n' || c == '\r'; }

}  // namespace

void checkObjPolygonBudget(const std::vector<uint8_t>& objText) {
    uint64_t work = 0;
    const size_t size = objText.size();
    size_t i = 0;
    while (i < size) {
        while (i < size && isBlank(objText[i])) ++i;
        const bool face = i + 1 < size && objText[i] == 'f' && isBlank(objText[i + 1]);
        uint64_t corners = 0;
        if (face) ++i;
        while (i < size && !isLineEnd(objText[i])) {
            // A corner is a word that starts after a blank, and i - 1 is valid because a face line
            // has already passed its 'f'. For "f 1 2 3 4 5" that gives 5 corners, adding 25.
            if (face && !isBlank(objText[i]) && isBlank(objText[i - 1])) ++corners;
            ++i;
        }
        while (i < size && isLineEnd(objText[i])) ++i;
        if (corners > 4) {
            work += corners * corners;
            if (work > kMaxObjPolygonWork) {
                throw std::runtime_error(
                    "OBJ polygons are too large to triangulate. Export triangles or quads");
            }
        }
    }
}

}  // namespace qf
