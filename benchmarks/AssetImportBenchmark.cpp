// Times the asset importers on large generated files beside the bare library call on the same
// bytes, so that what the import adds (file reading, checks, de-duplication, normals,
// normalisation, float conversion) shows as a ratio:
//   - an OBJ and a GLB of about a million triangles: importModel against tinyobjloader's parse
//     and tinygltf's load;
//   - a 4096 x 4096 PNG: loadImageCached and decodeImage against WIC's decode to 8-bit RGBA.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include <tiny_obj_loader.h>

#include "AssetTestSupport.h"
#include "GlbBuilder.h"
#include "assets/AssetBytes.h"
#include "assets/ByteStream.h"
#include "assets/ImageCache.h"
#include "assets/ImageDecoder.h"
#include "assets/ModelCache.h"
#include "assets/TinyGltf.h"

namespace {

using namespace qf;

constexpr int kGrid = 708;  // 2 x 708 x 708 = 1,002,528 triangles
constexpr int kRuns = 3;

double bestMilliseconds(const std::function<void()>& run) {
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
    }
    return best;
}

void report(const char* what, double ours, const char* library, double bare) {
    std::printf("%-34s %9.1f ms   %-30s %9.1f ms   ratio %.2f\n", what, ours, library, bare,
                ours / bare);
}

float height(int x, int y) { return 0.05f * std::sin(x * 0.05f) * std::cos(y * 0.07f); }

std::string gridObj() {
    std::string obj;
    obj.reserve(size_t{90} << 20);
    char line[160];
    for (int y = 0; y <= kGrid; ++y) {
        for (int x = 0; x <= kGrid; ++x) {
            std::snprintf(line, sizeof line, "v %.5f %.5f %.5f\nvt %.5f %.5f\n", x / float(kGrid),
                          y / float(kGrid), height(x, y), x / float(kGrid), y / float(kGrid));
            obj += line;
        }
    }
    obj += "vn 0 0 1\n";
    for (int y = 0; y < kGrid; ++y) {
        for (int x = 0; x < kGrid; ++x) {
            const int a = y * (kGrid + 1) + x + 1, b = a + 1, c = a + kGrid + 1, d = c + 1;
            std::snprintf(line, sizeof line, "f %d/%d/1 %d/%d/1 %d/%d/1\nf %d/%d/1 %d/%d/1 %d/%d/1\n",
                          a, a, b, b, d, d, a, a, d, d, c, c);
            obj += line;
        }
    }
    return obj;
}

std::vector<uint8_t> gridGlb() {
    std::vector<float> positions, normals, uvs;
    for (int y = 0; y <= kGrid; ++y) {
        for (int x = 0; x <= kGrid; ++x) {
            positions.insert(positions.end(), {x / float(kGrid), y / float(kGrid), height(x, y)});
            normals.insert(normals.end(), {0, 0, 1});
            uvs.insert(uvs.end(), {x / float(kGrid), y / float(kGrid)});
        }
    }
    std::vector<uint32_t> indices;
    for (uint32_t y = 0; y < kGrid; ++y) {
        for (uint32_t x = 0; x < kGrid; ++x) {
            const uint32_t a = y * (kGrid + 1) + x, b = a + 1, c = a + kGrid + 1, d = c + 1;
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    }
    test::GlbBuilder glb;
    const int mesh = glb.addMesh({{"POSITION", glb.addFloats(positions, "VEC3")},
                                  {"NORMAL", glb.addFloats(normals, "VEC3")},
                                  {"TEXCOORD_0", glb.addFloats(uvs, "VEC2")}},
                                 glb.addIndices(indices));
    glb.addNode({{"mesh", mesh}});
    return glb.build();
}

std::vector<uint8_t> gradientPng() {
    std::vector<uint8_t> rgba(size_t{4096} * 4096 * 4);
    for (size_t y = 0, i = 0; y < 4096; ++y) {
        for (size_t x = 0; x < 4096; ++x, i += 4) {
            rgba[i] = static_cast<uint8_t>(x / 16);
            rgba[i + 1] = static_cast<uint8_t>(y / 16);
            rgba[i + 2] = static_cast<uint8_t>((x ^ y) & 255);
            rgba[i + 3] = 255;
        }
    }
    return test::encodeImage(4096, 4096, rgba);
}

// Each timed import sees a file of a new version, so the cache never answers for it.
std::function<void()> freshImport(const std::filesystem::path& file, size_t& triangles) {
    return [&file, &triangles] {
        test::shiftWriteTime(file, 10);
        triangles = 0;
        for (const ModelPart& part : importModel(file)->parts) triangles += part.mesh->indices.size() / 3;
    };
}

}  // namespace

int main() {
    test::TempFolder folder;

    const auto objFile = folder / "grid.obj";
    test::writeFile(objFile, gridObj());
    const std::vector<uint8_t> objBytes = readAssetBytes(objFile);
    std::printf("OBJ: %zu bytes, %d triangles\n", objBytes.size(), 2 * kGrid * kGrid);
    size_t imported = 0;
    bool parsed = false;
    const double objImport = bestMilliseconds(freshImport(objFile, imported));
    const double objParse = bestMilliseconds([&] {
        ByteStream text(objBytes);
        tinyobj::attrib_t attributes;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warning, error;
        parsed = tinyobj::LoadObj(&attributes, &shapes, &materials, &warning, &error, &text,
                                  nullptr, true, true);
    });
    std::printf("imported %zu triangles; library parse %s\n", imported, parsed ? "ok" : "FAILED");
    report("importModel (OBJ)", objImport, "tinyobj::LoadObj", objParse);

    const auto glbFile = folder / "grid.glb";
    test::writeFile(glbFile, gridGlb());
    const std::vector<uint8_t> glbBytes = readAssetBytes(glbFile);
    std::printf("GLB: %zu bytes, %d triangles\n", glbBytes.size(), 2 * kGrid * kGrid);
    const double glbImport = bestMilliseconds(freshImport(glbFile, imported));
    const double glbLoad = bestMilliseconds([&] {
        tinygltf::TinyGLTF loader;
        tinygltf::Model gltf;
        std::string warning, error;
        parsed = loader.LoadBinaryFromMemory(&gltf, &error, &warning, glbBytes.data(),
                                             static_cast<unsigned int>(glbBytes.size()));
    });
    std::printf("imported %zu triangles; library load %s\n", imported, parsed ? "ok" : "FAILED");
    report("importModel (GLB)", glbImport, "TinyGLTF::LoadBinaryFromMemory", glbLoad);

    const auto pngFile = folder / "gradient.png";
    test::writeFile(pngFile, gradientPng());
    const std::vector<uint8_t> pngBytes = readAssetBytes(pngFile);
    std::printf("PNG: %zu bytes, 4096 x 4096\n", pngBytes.size());
    const double wic = bestMilliseconds([&] { decodeRgba8(pngBytes); });
    const double cached = bestMilliseconds([&] {
        test::shiftWriteTime(pngFile, 10);
        loadImageCached(pngFile, true);
    });
    report("loadImageCached (PNG, sRGB)", cached, "WIC decode to RGBA8", wic);
    report("decodeImage (PNG, sRGB)", bestMilliseconds([&] { decodeImage(pngBytes, "b", true); }),
           "WIC decode to RGBA8", wic);
    return 0;
}
