// A library that draws with the module's renderer the way the module does inside the host:
// the renderers live in the library and go when the library is detached.
#include <vector>

#include "render/FramePass.h"
#include "render/PrimitiveMeshes.h"

// Draws a cube on the driver; 0 when it shows.
extern "C" __declspec(dllexport) int renderOneFrame(int warp) {
    qf::RenderFrame frame;
    frame.width = frame.height = 16;
    frame.compWidth = frame.compHeight = 16;
    frame.zoom = 200;
    frame.view[12] = frame.view[13] = -8;
    frame.view[14] = 200;
    qf::ModelPart cube;
    cube.mesh = qf::primitiveMesh("cube", 24, 12);
    cube.transform[0] = cube.transform[5] = cube.transform[10] = 8;
    cube.transform[12] = cube.transform[13] = 8;
    frame.objects = {cube};
    const std::vector<float> pixels = qf::renderScene(frame, warp != 0);
    return pixels[(8 * 16 + 8) * 4 + 3] > 0 ? 0 : 1;
}
