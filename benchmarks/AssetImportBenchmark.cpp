// Times the asset importers on large generated files beside the bare library call on the same
// bytes, so that what the import adds (file reading, checks, de-duplication, normals,
// normalisation, float conversion) shows as a ratio against a goal:
//   - an OBJ of about a million triangles: importModel against tinyobjloader's parse;
//   - a GLB of about a million triangles: importModel against reading the file plus
//     tinygltf's load;
//   - a 4096 x 4096 PNG and JPEG: loadImageCached against WIC's decode to 8-bit RGBA;
//   - cache hits on a model that names its files many times against keying each file once.
// Each import and its floor run alternately, several rounds, and the medians are compared, so
// that load from other programs on the machine hits both alike.
#include <objbase.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <tiny_obj_loader.h>

#include "AssetTestSupport.h"
#include "GlbBuilder.h"
#include "Median.h"
#include "assets/AssetKey.h"
#include "assets/ByteStream.h"
#include "assets/ImageCache.h"
#include "assets/ModelCache.h"
#include "assets/TinyGltf.h"

namespace {

using namespace qf;
using Microsoft::WRL::ComPtr;

constexpr int kGrid = 708;  // 2 x 708 x 708 = 1,002,528 triangles
constexpr int kRounds = 15;

double milliseconds(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// What one side of a comparison runs: `prepare` untimed, then `run` timed.
struct Timed {
    std::function<void()> prepare;
    std::function<void()> run;

    double milliseconds() const {
        if (prepare) prepare();
        return ::milliseconds(run);
    }
};

// Runs `ours` and `floor` alternately (which goes first alternates too) and prints both
// medians, the median of the per-round ratios and the goal that ratio must stay within.
void compare(const char* what, const Timed& ours, const char* floorName, const Timed& floor,
             double goal) {
    ours.milliseconds();  // warm the code, the file cache and the allocator
    floor.milliseconds();
    std::vector<double> oursTimes, floorTimes, ratios;
    for (int round = 0; round < kRounds; ++round) {
        double o, f;
        if (round % 2 == 0) {
            o = ours.milliseconds();
            f = floor.milliseconds();
        } else {
            f = floor.milliseconds();
            o = ours.milliseconds();
        }
        oursTimes.push_back(o);
        floorTimes.push_back(f);
        ratios.push_back(o / f);
    }
    const double ratio = qfbench::median(ratios);
    std::printf("%-30s %8.1f ms | floor %-38s %8.1f ms | ratio %.2f, goal %.2f  %s\n", what,
                qfbench::median(oursTimes), floorName, qfbench::median(floorTimes), ratio, goal,
                ratio <= goal ? "met" : "MISSED");
    std::fflush(stdout);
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

std::vector<uint8_t> gradientRgba() {
    std::vector<uint8_t> rgba(size_t{4096} * 4096 * 4);
    for (size_t y = 0, i = 0; y < 4096; ++y) {
        for (size_t x = 0; x < 4096; ++x, i += 4) {
            rgba[i] = static_cast<uint8_t>(x / 16);
            rgba[i + 1] = static_cast<uint8_t>(y / 16);
            rgba[i + 2] = static_cast<uint8_t>((x ^ y) & 255);
            rgba[i + 3] = 255;
        }
    }
    return rgba;
}

// The file read as a plain program would: its size, one buffer, one read.
std::vector<uint8_t> readWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::vector<uint8_t> bytes(static_cast<size_t>(file.tellg()));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

bool parseObj(const std::vector<uint8_t>& bytes) {
    ByteStream text(bytes);
    tinyobj::attrib_t attributes;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning, error;
    return tinyobj::LoadObj(&attributes, &shapes, &materials, &warning, &error, &text, nullptr,
                            true, true);
}

bool loadGlb(const std::vector<uint8_t>& bytes) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string warning, error;
    return loader.LoadBinaryFromMemory(&gltf, &error, &warning, bytes.data(),
                                       static_cast<unsigned int>(bytes.size()));
}

// WIC's own decode of the first frame to 8-bit straight RGBA, into a buffer left as
// allocated: the least any decoder through WIC can do. Empty when WIC refuses the bytes.
std::unique_ptr<uint8_t[]> wicDecode(const std::vector<uint8_t>& bytes) {
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    UINT width = 0, height = 0;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory))) ||
        FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()),
                                            static_cast<DWORD>(bytes.size()))) ||
        FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr,
                                                WICDecodeMetadataCacheOnLoad, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) || FAILED(frame->GetSize(&width, &height)) ||
        FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppRGBA,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom))) {
        return nullptr;
    }
    const size_t size = size_t{width} * height * 4;
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[size]);
    if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(size), pixels.get()))) {
        return nullptr;
    }
    return pixels;
}

size_t importedTriangles(const std::filesystem::path& file) {
    size_t triangles = 0;
    for (const ModelPart& part : importModel(file)->parts) triangles += part.mesh->indices.size() / 3;
    return triangles;
}

// Each timed import sees a file of a new version, so the cache never answers for it; the
// file's time is moved before the clock starts.
Timed freshImport(const std::filesystem::path& file) {
    return {[file] { test::shiftWriteTime(file, 10); }, [file] { importModel(file); }};
}

// The image is kept until the next round's preparation: letting it go is not loading it.
Timed freshImageLoad(const std::filesystem::path& file) {
    auto held = std::make_shared<std::shared_ptr<const Image>>();
    return {[file, held] {
                held->reset();
                test::shiftWriteTime(file, 10);
            },
            [file, held] { *held = loadImageCached(file, true); }};
}

Timed wicDecodeOf(const std::vector<uint8_t>& bytes) {
    auto held = std::make_shared<std::unique_ptr<uint8_t[]>>();
    return {[held] { held->reset(); }, [&bytes, held] { *held = wicDecode(bytes); }};
}

Timed bare(std::function<void()> run) { return {nullptr, std::move(run)}; }

// An OBJ with two material libraries and three textures that eighteen of its parts use: 21
// dependency entries for 6 files.
std::filesystem::path texturedObj(const std::filesystem::path& folder) {
    const auto texture = test::encodeImage(4, 4, test::solidRgba(4, 4, 1, 2, 3));
    std::string obj = "mtllib a.mtl\nmtllib b.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int shape = 0; shape < 6; ++shape) {
        obj += "o part" + std::to_string(shape) + "\n";
        for (const char* material : {"t1", "t2", "t3"}) {
            obj += std::string("usemtl ") + material + "\nf 1 2 3\n";
        }
    }
    test::writeFile(folder / "a.mtl",
                    std::string("newmtl t1\nmap_Kd t1.png\nnewmtl t2\nmap_Kd t2.png\n"));
    test::writeFile(folder / "b.mtl", std::string("newmtl t3\nmap_Kd t3.png\n"));
    for (const char* name : {"t1.png", "t2.png", "t3.png"}) test::writeFile(folder / name, texture);
    test::writeFile(folder / "textured.obj", obj);
    return folder / "textured.obj";
}

}  // namespace

// With arguments, only the files named run: obj, glb, png, jpeg, hit.
int main(int argc, char** argv) {
    const std::vector<std::string> only(argv + 1, argv + argc);
    auto runs = [&](const char* name) {
        return only.empty() || std::find(only.begin(), only.end(), name) != only.end();
    };
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    test::TempFolder folder;
    std::printf("median of %d alternating rounds; ratio = ours / floor\n", kRounds);

    if (runs("obj")) {
        const auto objFile = folder / "grid.obj";
        test::writeFile(objFile, gridObj());
        const std::vector<uint8_t> objBytes = readWholeFile(objFile);
        std::printf("OBJ: %zu bytes, imports as %zu triangles, library parse %s\n", objBytes.size(),
                    importedTriangles(objFile), parseObj(objBytes) ? "ok" : "FAILED");
        compare("importModel (OBJ)", freshImport(objFile), "tinyobj::LoadObj",
                bare([&] { parseObj(objBytes); }), 1.15);
    }

    if (runs("glb")) {
        const auto glbFile = folder / "grid.glb";
        test::writeFile(glbFile, gridGlb());
        std::printf("GLB: %zu bytes, imports as %zu triangles, library load %s\n",
                    readWholeFile(glbFile).size(), importedTriangles(glbFile),
                    loadGlb(readWholeFile(glbFile)) ? "ok" : "FAILED");
        compare("importModel (GLB)", freshImport(glbFile), "file read + TinyGLTF::LoadBinary",
                bare([&] { loadGlb(readWholeFile(glbFile)); }), 1.10);
    }

    const std::vector<uint8_t> rgba = gradientRgba();
    for (const auto format : {test::ImageFormat::Png, test::ImageFormat::Jpeg}) {
        const bool png = format == test::ImageFormat::Png;
        if (!runs(png ? "png" : "jpeg")) continue;
        const auto file = folder / (png ? "gradient.png" : "gradient.jpg");
        test::writeFile(file, test::encodeImage(4096, 4096, rgba, format));
        const std::vector<uint8_t> bytes = readWholeFile(file);
        std::printf("%s: %zu bytes, 4096 x 4096, WIC decode %s\n", png ? "PNG" : "JPEG",
                    bytes.size(), wicDecode(bytes) ? "ok" : "FAILED");
        compare(png ? "loadImageCached (PNG, sRGB)" : "loadImageCached (JPEG, sRGB)",
                freshImageLoad(file), "WIC decode to RGBA8", wicDecodeOf(bytes), 1.25);
    }
    if (runs("hit")) {
        const auto file = texturedObj(folder.path());
        const auto model = importModel(file);
        std::vector<std::filesystem::path> files;
        for (const auto& dependency : model->dependencies) {
            if (std::find(files.begin(), files.end(), dependency) == files.end()) {
                files.push_back(dependency);
            }
        }
        std::printf("cache hit: a model of %zu dependency entries for %zu files\n",
                    model->dependencies.size(), files.size());
        constexpr int kHits = 20;
        compare("20 cache hits (OBJ)", bare([&] {
                    for (int i = 0; i < kHits; ++i) importModel(file);
                }),
                "20 x makeAssetKey of each file", bare([&] {
                    for (int i = 0; i < kHits; ++i) {
                        for (const auto& dependency : files) makeAssetKey(dependency);
                    }
                }),
                1.10);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return 0;
}
