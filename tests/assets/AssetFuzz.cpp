// Imports randomly changed OBJ, MTL, GLB, PNG and JPEG files through the module's own code, as
// the check-asset command does, and reports any failure that is not one of the messages a
// user may see, the slowest file and the process's peak memory. Built, never run by ctest:
//   tools/qf shell /usr/lib/wine/wine64 /src/build/windows/bin/asset_fuzz.exe [rounds] [first seed]
// The changed files live in a temporary folder and are removed afterwards.
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "AssetMessages.h"
#include "AssetTestSupport.h"
#include "GlbBuilder.h"
#include "assets/ImageCache.h"
#include "assets/ModelCache.h"

namespace {

using namespace qf;

// The cube with a material, texture coordinates and faces that lack some indices.
const std::string kCube = std::string("mtllib m.mtl\n") + test::kQuadCube +
                          "vt 0 0\nvt 1 1\nusemtl m\nf 1/1/1 2/2/2 3/1/3\nf 4 5 6 7 8\n";

// The texture name has no digits, so withChangedDigits alters only the colour and shininess values
// and keeps the reference to t.png intact.
constexpr char kMtl[] = "newmtl m\nKd 1 0.5 0.25\nNs 20\nmap_Kd t.png\n";

// These are tallies over all attempts. A load counted in wrong is also counted in refused, because
// tryLoad reports such loads as not loaded.
struct Outcome {
    int imported = 0;
    int refused = 0;
    int wrong = 0;
    double slowest = 0;
    std::string slowestName;
};

void attempt(const std::string& name, const std::function<void()>& load, Outcome& outcome) {
    // The time covers the whole attempt, refusals included, so a slow failure can be reported as
    // the slowest.
    const auto start = std::chrono::steady_clock::now();
    const test::LoadOutcome result = test::tryLoad(load);
    ++(result.loaded ? outcome.imported : outcome.refused);
    if (!result.problem.empty()) {
        ++outcome.wrong;
        std::printf("%s: %s\n", name.c_str(), result.problem.c_str());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds > outcome.slowest) {
        outcome.slowest = seconds;
        outcome.slowestName = name;
    }
}

// Starts from the builder's triangle and adds an embedded 4 by 4 PNG texture, a material that uses
// it, indices for both windings, normals, UVs and a rotated node, so the changed copies reach that
// data too.
test::GlbBuilder seedGlb() {
    test::GlbBuilder glb = test::GlbBuilder::triangle();
    const auto png = test::encodeImage(4, 4, test::solidRgba(4, 4, 1, 2, 3));
    glb.gltf["images"] = {{{"bufferView", glb.addView(png.data(), png.size())}}};
    glb.gltf["textures"] = {{{"source", 0}}};
    glb.gltf["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
    auto& primitive = glb.gltf["meshes"][0]["primitives"][0];
    primitive["material"] = 0;
    primitive["indices"] = glb.addIndices({0, 1, 2, 2, 1, 0});
    primitive["attributes"]["NORMAL"] = glb.addFloats({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
    primitive["attributes"]["TEXCOORD_0"] = glb.addFloats({0, 0, 1, 0, 0, 1}, "VEC2");
    // The rotation quaternion (0, 0, 0.6, 0.8) has length 1, since 0.36 + 0.64 = 1.
    glb.addNode({{"mesh", 0}, {"children", {0}}, {"rotation", {0, 0, 0.6, 0.8}}});
    // This is set last, after every addView, addIndices and addFloats call has grown bin to its
    // final size.
    glb.gltf["buffers"] = {{{"byteLength", glb.bin.size()}}};
    return glb;
}

}  // namespace

int main(int argc, char** argv) {
    // By default there are 2000 rounds starting at seed 0. The seeds run from first up to first +
    // rounds - 1.
    const uint32_t rounds = argc > 1 ? static_cast<uint32_t>(std::stoul(argv[1])) : 2000;
    const uint32_t first = argc > 2 ? static_cast<uint32_t>(std::stoul(argv[2])) : 0;
    test::TempFolder folder;
    test::writeFile(folder / "t.png", test::encodeImage(4, 4, test::solidRgba(4, 4, 9, 8, 7)));
    const test::GlbBuilder glb = seedGlb();
    const std::string json = glb.gltf.dump();
    const std::vector<uint8_t> glbBytes = glb.build();
    const auto rgba = test::solidRgba(40, 24, 200, 100, 50);
    const std::vector<uint8_t> png = test::encodeImage(40, 24, rgba);
    const std::vector<uint8_t> jpeg = test::encodeImage(40, 24, rgba, test::ImageFormat::Jpeg);

    Outcome outcome;
    for (uint32_t seed = first; seed < first + rounds; ++seed) {
        const std::string tag = std::to_string(seed);
        const auto obj = folder / ("c" + tag + ".obj");
        // The material is rewritten every round before the OBJ that names m.mtl, so each import
        // sees that round's changed material.
        test::writeFile(folder / "m.mtl", test::withChangedDigits(kMtl, seed));
        test::writeFile(obj, test::withChangedDigits(kCube, seed));
        attempt("obj " + tag, [&] { importModel(obj); }, outcome);

        const auto numbers = folder / ("n" + tag + ".glb");
        // Only the JSON's digits change, and it is packed again with the untouched binary chunk.
        // The container stays well formed while counts, offsets and indices lie.
        test::writeFile(numbers,
                        test::GlbBuilder::container(test::withChangedDigits(json, seed), glb.bin));
        attempt("glb numbers " + tag, [&] { importModel(numbers); }, outcome);
        const auto bytes = folder / ("b" + tag + ".glb");
        // Here any byte of the whole file can change, headers included, or the file can be cut
        // short.
        test::writeFile(bytes, test::withChangedBytes(glbBytes, seed));
        attempt("glb bytes " + tag, [&] { importModel(bytes); }, outcome);

        for (const auto& [extension, original] : {std::pair{".png", &png}, std::pair{".jpg", &jpeg}}) {
            const auto image = folder / ("i" + tag + extension);
            test::writeFile(image, test::withChangedBytes(*original, seed));
            attempt(std::string(extension) + " " + tag, [&] { loadImageCached(image, true); }, outcome);
            // Each round's files are removed once tried, so the folder holds only m.mtl, t.png and
            // the current round's files.
            std::filesystem::remove(image);
        }
        std::filesystem::remove(obj);
        std::filesystem::remove(numbers);
        std::filesystem::remove(bytes);
    }

    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    std::printf("%d imported, %d refused, %d not refused with a user's message\n", outcome.imported,
                outcome.refused, outcome.wrong);
    // PeakPagefileUsage is the peak committed memory in bytes, shown here in MiB.
    std::printf("slowest: %s, %.3f s; peak memory %.1f MiB\n", outcome.slowestName.c_str(),
                outcome.slowest, memory.PeakPagefileUsage / 1048576.0);
    // The exit code is nonzero whenever any failure was not a user's message.
    return outcome.wrong == 0 ? 0 : 1;
}
