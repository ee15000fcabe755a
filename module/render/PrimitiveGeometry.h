#pragma once
#include "assets/Mesh.h"

namespace qf {

// The built-in shapes, centred on the origin inside the cube from -0.5 to 0.5. Each appends
// its vertices and indices to an empty mesh; segments and rings are already clamped.
void buildPlane(Mesh& mesh);
void buildCube(Mesh& mesh);
void buildSphere(Mesh& mesh, int segments, int rings);
void buildTorus(Mesh& mesh, int segments, int rings);
void buildCylinder(Mesh& mesh, int segments);

}  // namespace qf
