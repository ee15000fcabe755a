/*
 * Checks a GLB's parsed layout against the importer's limits before its buffers load, and checks
 * the loaded tinygltf model afterwards. The pre-load checks run in a fixed order, and each throws
 * its first failure, so later checks rely on what earlier ones refused; for example, Draco meshes
 * are refused before accessor bounds are checked. Dependencies go through GlbExternalFiles, which
 * records each one on the model. glbPassesValidation returns false rather than throwing.
 */
#include "assets/GlbChecks.h"

#include <stdexcept>

#include "assets/AssetBytes.h"
#include "assets/GlbFileAccess.h"

namespace qf {

namespace {

// The failure messages spell out these same numbers, so changing a limit needs its message changed
// too.
constexpr size_t kMaxGlbNodesOrMeshes = 100000;
constexpr uint64_t kMaxGlbAccessorElements = 9000000;
// Each external buffer or image costs file-system work on every import and cache hit.
constexpr size_t kMaxGlbBuffers = 256;
constexpr size_t kMaxGlbImages = 1024;

[[noreturn]] void fail(const char* message) { throw std::runtime_error(message); }

void checkSceneSize(const GlbLayout& layout, Model& model) {
    if (layout.skinCount > 0) {
        fail("Skinned GLB models are outside Quillform v1. Export a static mesh");
    }
    if (layout.animationCount > 0) {
        model.warnings.push_back(
            "GLB animation tracks are not imported; static node transforms are used");
    }
    if (layout.nodes.size() > kMaxGlbNodesOrMeshes ||
        layout.meshes.size() > kMaxGlbNodesOrMeshes) {
        fail("GLB scene exceeds 100,000 nodes or meshes");
    }
}

void checkDependencies(const GlbLayout& layout, GlbExternalFiles& files) {
    // The counts are checked before any URI is resolved, so an oversized list costs no file work.
    if (layout.buffers.size() > kMaxGlbBuffers || layout.images.size() > kMaxGlbImages) {
        fail("GLB lists more than 256 buffers or 1,024 images");
    }
    for (size_t i = 0; i < layout.buffers.size(); ++i) {
        const GlbLayout::Buffer& buffer = layout.buffers[i];
        // A declared length above the asset-file limit is refused before any file is touched.
        if (buffer.byteLength > kMaxAssetFileBytes) fail("GLB buffer exceeds 256 MiB");
        // Only the first buffer may stand for the file's own binary chunk; the loader would
        // copy the chunk once for every other buffer without a URI.
        if (i > 0 && buffer.uri.empty()) fail("Missing or invalid GLB buffer dependency");
        // Empty and data: URIs pass without file work; any other URI is resolved once and
        // recorded.
        files.check(buffer.uri);
    }
    // Images get no length check here; only their URIs are resolved.
    for (const GlbLayout::Image& image : layout.images) files.check(image.uri);
}

// Draco-compressed primitives have accessors without buffer views; they are refused with
// their own message before the accessor checks would call them out of bounds.
void checkDraco(const GlbLayout& layout) {
    for (const GlbLayout::Node& node : layout.nodes) {
        // Only meshes referenced by a node are checked; a negative mesh index means the node has
        // none.
        if (node.mesh >= 0 && layout.meshes[node.mesh].dracoCompressed) {
            fail("Export uncompressed static triangles for GLB import");
        }
    }
}

void checkBounds(const GlbLayout& layout) {
    for (const GlbLayout::Accessor& accessor : layout.accessors) {
        if (accessor.sparse) fail("Sparse GLB accessors are unsupported. Export dense static geometry");
        if (accessor.count > kMaxGlbAccessorElements) fail("GLB accessor exceeds 9 million elements");
    }
    for (const GlbLayout::BufferView& view : layout.bufferViews) {
        if (view.meshopt) fail("Meshopt-compressed GLB buffers are unsupported");
        const uint64_t bufferLength = layout.buffers[view.buffer].byteLength;
        // The offset is compared first, so the subtraction cannot wrap and offset + length is
        // never formed.
        if (view.byteOffset > bufferLength || view.byteLength > bufferLength - view.byteOffset) {
            fail("GLB buffer view is out of bounds");
        }
    }
    for (const GlbLayout::Accessor& accessor : layout.accessors) {
        // Empty accessors need no view, which matches GlbAccessorReader treating them as readable.
        if (accessor.count == 0) continue;
        if (accessor.bufferView < 0) fail("GLB accessor has no buffer view");
        const uint64_t viewLength = layout.bufferViews[accessor.bufferView].byteLength;
        const uint64_t elementSize = accessorElementSize(accessor.componentType, accessor.type);
        const uint64_t viewStride = layout.bufferViews[accessor.bufferView].byteStride;
        const uint64_t stride = viewStride != 0 ? viewStride : elementSize;
        // The last index must fit the room left after the first element: view 256, offset 100,
        // element 12 and stride 16 give (256 - 100 - 12) / 16 = 9, so at most 10 elements.
        const bool fits = elementSize > 0 && stride >= elementSize &&
                          accessor.byteOffset <= viewLength &&
                          elementSize <= viewLength - accessor.byteOffset &&
                          accessor.count - 1 <= (viewLength - accessor.byteOffset - elementSize) / stride;
        if (!fits) fail("GLB accessor is out of bounds");
    }
}

bool isKnownComponentType(int type) {
    return type == 5120 || type == 5121 || type == 5122 || type == 5123 || type == 5125 ||
           type == 5126;
}

}  // namespace

void checkGlbBeforeLoading(const GlbLayout& layout, GlbExternalFiles& files, Model& model) {
    checkSceneSize(layout, model);
    checkDependencies(layout, files);
    checkDraco(layout);
    checkBounds(layout);
}

bool glbPassesValidation(const tinygltf::Model& gltf, const GlbLayout& layout) {
    for (const tinygltf::Accessor& accessor : gltf.accessors) {
        // An unknown component type would read as 0 in GlbAccessorReader.
        if (!isKnownComponentType(accessor.componentType)) return false;
    }
    for (const tinygltf::Mesh& mesh : gltf.meshes) {
        for (const tinygltf::Primitive& primitive : mesh.primitives) {
            if (primitive.indices < 0) continue;
            const tinygltf::Accessor& indices = gltf.accessors.at(primitive.indices);
            const int type = indices.componentType;
            if (type != 5121 && type != 5123 && type != 5125) return false;
            if (indices.type != TINYGLTF_TYPE_SCALAR) return false;
            // An index accessor without a view is not checked for stride.
            if (indices.bufferView >= 0) {
                const size_t stride = gltf.bufferViews.at(indices.bufferView).byteStride;
                // Index data must be tightly packed: the stride must be 0 or exactly the index
                // size.
                if (stride != 0 && int(stride) != tinygltf::GetComponentSizeInBytes(type)) return false;
            }
        }
    }
    for (int root : layout.sceneRoots) {
        // A scene root must be a top-level node.
        if (layout.nodes[root].parent >= 0) return false;
    }
    return true;
}

}  // namespace qf
