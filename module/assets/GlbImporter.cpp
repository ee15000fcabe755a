#include "assets/GlbImporter.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "assets/AssetBytes.h"
#include "assets/AssetFileView.h"
#include "assets/GlbChecks.h"
#include "assets/GlbFileAccess.h"
#include "assets/GlbLayout.h"
#include "assets/GlbMaterials.h"
#include "assets/GlbNodeTransform.h"
#include "assets/GlbPrimitive.h"
#include "assets/ModelNormalization.h"
#include "assets/ParallelWork.h"
#include "assets/TinyGltf.h"

namespace qf {

namespace {

constexpr uint32_t kMaxGlbJsonBytes = 16777216;

uint32_t jsonChunkLength(std::span<const uint8_t> glb) {
    uint32_t length;
    std::memcpy(&length, glb.data() + 12, sizeof length);  // little-endian, as Windows is
    return length;
}

std::vector<uint64_t> externalBufferLengths(const GlbLayout& layout) {
    std::vector<uint64_t> lengths;
    for (const GlbLayout::Buffer& buffer : layout.buffers) {
        if (!buffer.uri.empty() && buffer.uri.rfind("data:", 0) != 0) {
            lengths.push_back(buffer.byteLength);
        }
    }
    return lengths;
}

// The loader reads the asset record first, then the buffers, ..., the materials, then the
// images: how far the partly loaded model got tells which record stopped it.
std::string loadFailureMessage(const tinygltf::Model& gltf, const GlbLayout& layout) {
    if (gltf.asset.version.empty()) {
        return invalidGlbStructureMessage(kGlbUnknownFormat);  // the container
    }
    if (gltf.buffers.size() < layout.buffers.size()) {
        return "Missing or invalid GLB buffer dependency";
    }
    if (gltf.materials.size() == layout.materialCount &&
        gltf.images.size() < layout.images.size()) {
        const GlbLayout::Image& image = layout.images[gltf.images.size()];
        if (image.bufferView >= 0) return "GLB image buffer is missing";
        if (image.uri.rfind("data:", 0) == 0) return "Package external model textures as local files";
        if (image.uri.empty()) return "GLB texture has no image data";
    }
    return invalidGlbStructureMessage(kGlbInvalidGltf);
}

// tinygltf parses the JSON again and loads the buffers; external buffers come through
// `files`, images are left for the materials to decode.
tinygltf::Model loadGltf(std::span<const uint8_t> glb, const GlbLayout& layout,
                         GlbExternalFiles& files) {
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks(files.fsCallbacks());
    loader.SetURICallbacks(files.uriCallbacks());
    loader.SetImageLoader([](tinygltf::Image*, int, std::string*, std::string*, int, int,
                             const unsigned char*, int, void*) { return true; },
                          nullptr);
    loader.SetParseStrictness(tinygltf::ParseStrictness::Permissive);
    loader.SetMaxExternalFileSize(kMaxAssetFileBytes);

    tinygltf::Model gltf;
    std::string error;
    std::string warning;
    bool loaded = false;
    try {
        loaded = loader.LoadBinaryFromMemory(&gltf, &error, &warning, glb.data(),
                                             static_cast<unsigned int>(glb.size()), "");
    } catch (const std::bad_alloc&) {
        throw std::runtime_error(invalidGlbStructureMessage(kGlbOutOfMemory));
    } catch (const std::exception&) {
        // What the loader throws on (an index it did not check) says as much as a refusal.
    }
    if (loaded) {
        // The same JSON read twice gives the same records; the importer indexes both alike.
        if (gltf.nodes.size() != layout.nodes.size() ||
            gltf.meshes.size() != layout.meshes.size() ||
            gltf.images.size() != layout.images.size()) {
            throw std::runtime_error(invalidGlbStructureMessage(kGlbInvalidGltf));
        }
        return gltf;
    }
    throw std::runtime_error(loadFailureMessage(gltf, layout));
}

}  // namespace

ModelBuild importGlbModel(const std::filesystem::path& glbPath, const std::string& assetKey) {
    const AssetFileView file(glbPath);
    const std::span<const uint8_t> bytes = file.bytes();
    if (bytes.size() < 20 || std::memcmp(bytes.data(), "glTF", 4) != 0) {
        throw std::runtime_error("Not a GLB file");
    }
    if (jsonChunkLength(bytes) > kMaxGlbJsonBytes) throw std::runtime_error("GLB JSON exceeds 16 MiB");

    ModelBuild build;
    Model& model = *build.model;
    model.dependencies.push_back(glbPath);
    const GlbLayout layout = readGlbLayout(bytes);
    const std::filesystem::path folder = glbPath.parent_path();
    GlbExternalFiles files(folder, model);
    checkGlbBeforeLoading(layout, files, model);

    // The loader copies the buffers while the meshes it will not change are read from the
    // file's own binary chunk.
    files.expectBuffers(externalBufferLengths(layout));
    tinygltf::Model gltf;
    GlbPrimitives primitives(layout, assetKey, build);
    {
        BackgroundWork loading([&] { gltf = loadGltf(bytes, layout, files); });
        primitives.readAhead(glbChunkBuffers(layout, bytes));
        loading.wait();
    }
    if (!glbPassesValidation(gltf, layout)) throw std::runtime_error("GLB validation failed");

    const GlbBufferBytes buffers = glbLoadedBuffers(layout, bytes, gltf);
    GlbMaterials materials(gltf, layout, glbPath, assetKey, model);
    for (size_t node = 0; node < gltf.nodes.size(); ++node) {
        const int mesh = gltf.nodes[node].mesh;
        if (mesh < 0) continue;
        Matrix4 transform = glbWorldTransform(gltf, layout, static_cast<int>(node));
        for (int row = 0; row < 4; ++row) transform[4 * row + 1] = -transform[4 * row + 1];
        const size_t count = gltf.meshes.at(mesh).primitives.size();
        for (size_t primitive = 0; primitive < count; ++primitive) {
            model.parts.push_back(primitives.part(gltf, buffers, materials, mesh,
                                                  static_cast<int>(primitive), transform));
        }
    }
    normalizeModel(model);
    return build;
}

}  // namespace qf
