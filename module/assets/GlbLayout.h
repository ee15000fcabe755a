#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qf {

// What the GLB importer's checks read from a GLB before any buffer is loaded: the container's
// chunks and, from the JSON, the records that the limits, the dependency checks and the
// bounds checks look at. Reading it refuses what is not a structurally sound glTF 2.0 binary
// (every index in range, every property of its JSON type, no node with two parents).
struct GlbLayout {
    struct Buffer {
        uint64_t byteLength = 0;
        std::string uri;  // empty: the GLB's own binary chunk
    };
    struct BufferView {
        size_t buffer = 0;
        uint64_t byteOffset = 0;
        uint64_t byteLength = 0;
        uint64_t byteStride = 0;
        bool meshopt = false;
    };
    struct Accessor {
        int bufferView = -1;
        uint64_t byteOffset = 0;
        uint64_t count = 0;
        int componentType = 0;
        std::string type;
        bool normalized = false;
        bool sparse = false;
    };
    struct Image {
        std::string uri;  // as written, "data:" URIs included
        int bufferView = -1;
    };
    // The accessors of the attributes the importer reads, and of the indices; -1 when absent.
    struct Primitive {
        int position = -1;
        int normal = -1;
        int uv = -1;
        int indices = -1;
    };
    struct Mesh {
        std::vector<Primitive> primitives;
        bool dracoCompressed = false;  // some primitive uses Draco
    };
    struct Node {
        int parent = -1;
        int mesh = -1;
    };

    std::vector<Buffer> buffers;
    std::vector<BufferView> bufferViews;
    std::vector<Accessor> accessors;
    std::vector<Image> images;
    std::vector<Node> nodes;
    std::vector<Mesh> meshes;
    std::vector<int> sceneRoots;              // every scene's root nodes
    uint64_t binOffset = 0;  // the binary chunk's data within the file
    uint64_t binLength = 0;  // 0 when the file has none
    size_t materialCount = 0;
    size_t skinCount = 0;
    size_t animationCount = 0;
};

// Why a GLB's structure is refused, numbered as the message shows it.
enum GlbStructureCode {
    kGlbDataTooShort = 1,
    kGlbUnknownFormat = 2,
    kGlbInvalidJson = 3,
    kGlbInvalidGltf = 4,
    kGlbOutOfMemory = 8,
    kGlbLegacyGltf = 9,
};

// The deepest nesting of arrays and objects the GLB importer hands to a JSON parser.
constexpr int kMaxGlbJsonDepth = 64;

// Reads the layout of a GLB file of at least 20 bytes that starts with "glTF". Throws
// "Invalid GLB structure: " + code or the nesting message.
GlbLayout readGlbLayout(std::span<const uint8_t> glb);

// Bytes per component of an accessor's component type: 1, 2 or 4; 0 for an unknown type.
size_t glbComponentSize(int componentType);

// Bytes per accessor element: component size times component count, with the column padding
// of 1-byte 2x2 and 1- or 2-byte 3x3 matrices; 0 for an unknown component type or type.
uint64_t accessorElementSize(int componentType, const std::string& type);

// The message for a GLB refused before or by the glTF parser.
std::string invalidGlbStructureMessage(int code);

}  // namespace qf
