/*
 * Checks a GLB's container and JSON before any buffer is loaded and keeps only what later checks
 * need. `readGlbLayout` checks the header and chunk bounds, caps the JSON's nesting before parsing
 * it, and collects every top-level array up front. Each section's reader can then check its
 * indices against the array sizes of any other section. The typed helpers turn any wrongly typed
 * value, out-of-range index or missing required member into a "Invalid GLB structure: " error
 * through `refuse`, so a layout that comes back has passed every check.
 */
#include "assets/GlbLayout.h"

#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace qf {

namespace {

using Json = nlohmann::json;

// The container's version field must equal this; `readChunks` treats lower values as legacy glTF
// and higher ones as unknown.
constexpr uint32_t kGlbVersion = 2;
constexpr uint32_t kJsonChunkType = 0x4E4F534A;  // "JSON"
constexpr uint32_t kBinChunkType = 0x004E4942;   // "BIN\0"
// Magic, version and total length, four bytes each; the first chunk header follows at offset 12.
constexpr size_t kHeaderBytes = 12;
// Each chunk starts with its data length and then its type, four bytes each.
constexpr size_t kChunkHeaderBytes = 8;

// Being noreturn lets helpers such as `unsignedValue` end in a call to it without a return
// statement.
[[noreturn]] void refuse(int code) {
    throw std::runtime_error(invalidGlbStructureMessage(code));
}

// Assembles the value byte by byte as little-endian, whatever the host's order. The caller must
// keep offset + 3 inside the span; `readChunks` does so through its length checks.
uint32_t readUint32(std::span<const uint8_t> bytes, size_t offset) {
    return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 |
           uint32_t{bytes[offset + 2]} << 16 | uint32_t{bytes[offset + 3]} << 24;
}

// The parsers below recurse into nested values, so their depth is bounded before they run.
void checkNesting(const uint8_t* text, size_t length) {
    // Counts open arrays and objects outside strings. Text `{"a":[1]}` reaches depth 2, while
    // `"[["` adds nothing because it is inside a string. Unmatched closers can drive the count
    // below zero, but that text is refused when it is parsed.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (size_t i = 0; i < length; ++i) {
        const uint8_t c = text[i];
        if (inString) {
            // An escaped quote such as `\"` must not end the string, so the character after a
            // backslash is skipped.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxGlbJsonDepth) {
                throw std::runtime_error("GLB JSON is nested more than 64 levels deep");
            }
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
}

// Typed access to the JSON; any value of the wrong type, or an index out of range, makes
// the file invalid glTF.
const Json* find(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json& objectArray(const Json& object, const char* key) {
    // A missing section reads as this shared empty array, so `Sections` can hold references
    // without nulls and loops over it simply do nothing.
    static const Json empty = Json::array();
    const Json* value = find(object, key);
    if (!value) return empty;
    if (!value->is_array()) refuse(kGlbInvalidGltf);
    for (const Json& item : *value) {
        if (!item.is_object()) refuse(kGlbInvalidGltf);
    }
    return *value;
}

uint64_t unsignedValue(const Json& value) {
    // Only non-negative integers pass. The parser stores those as unsigned, so -1 and 1.0 are both
    // refused.
    if (value.is_number_unsigned()) return value.get<uint64_t>();
    refuse(kGlbInvalidGltf);
}

uint64_t unsignedMember(const Json& object, const char* key, bool required) {
    const Json* value = find(object, key);
    if (!value) {
        if (required) refuse(kGlbInvalidGltf);
        return 0;
    }
    return unsignedValue(*value);
}

// Returns a checked index. Because it is below `count`, which is a container size, the cast to int
// keeps its value.
int indexValue(const Json& value, size_t count) {
    const uint64_t index = unsignedValue(value);
    if (index >= count) refuse(kGlbInvalidGltf);
    return static_cast<int>(index);
}

// An optional member that is absent gives -1, which the layout records treat as "none".
int indexMember(const Json& object, const char* key, size_t count, bool required) {
    const Json* value = find(object, key);
    if (!value) {
        if (required) refuse(kGlbInvalidGltf);
        return -1;
    }
    return indexValue(*value, count);
}

std::vector<int> indexArray(const Json& object, const char* key, size_t count) {
    std::vector<int> indices;
    const Json* value = find(object, key);
    if (!value) return indices;
    if (!value->is_array()) refuse(kGlbInvalidGltf);
    for (const Json& item : *value) indices.push_back(indexValue(item, count));
    return indices;
}

// Requires an object whose every value is an index below `count`; the keys are not looked at.
void checkIndexMap(const Json& object, const char* key, size_t count, bool required) {
    const Json* value = find(object, key);
    if (!value) {
        if (required) refuse(kGlbInvalidGltf);
        return;
    }
    if (!value->is_object()) refuse(kGlbInvalidGltf);
    for (const Json& item : *value) indexValue(item, count);
}

void checkNumber(const Json& object, const char* key) {
    const Json* value = find(object, key);
    if (value && !value->is_number()) refuse(kGlbInvalidGltf);
}

// A `size` of 0 accepts an array of any length, as used for morph weights.
void checkNumberArray(const Json& object, const char* key, size_t size) {
    const Json* value = find(object, key);
    if (!value) return;
    if (!value->is_array() || (size != 0 && value->size() != size)) refuse(kGlbInvalidGltf);
    for (const Json& item : *value) {
        if (!item.is_number()) refuse(kGlbInvalidGltf);
    }
}

std::string stringMember(const Json& object, const char* key, bool required) {
    const Json* value = find(object, key);
    if (!value) {
        if (required) refuse(kGlbInvalidGltf);
        return {};
    }
    if (!value->is_string()) refuse(kGlbInvalidGltf);
    return value->get<std::string>();
}

bool boolMember(const Json& object, const char* key) {
    const Json* value = find(object, key);
    if (!value) return false;
    if (!value->is_boolean()) refuse(kGlbInvalidGltf);
    return value->get<bool>();
}

// Returns null for an absent member and refuses a present one that is not an object.
const Json* objectMember(const Json& object, const char* key) {
    const Json* value = find(object, key);
    if (value && !value->is_object()) refuse(kGlbInvalidGltf);
    return value;
}

const Json* extension(const Json& object, const char* name) {
    const Json* extensions = objectMember(object, "extensions");
    return extensions ? objectMember(*extensions, name) : nullptr;
}

// Checks a texture reference: a required `index` into the textures and an optional unsigned
// `texCoord`.
void checkTextureInfo(const Json& material, const char* key, size_t textureCount) {
    const Json* info = objectMember(material, key);
    if (!info) return;
    indexMember(*info, "index", textureCount, true);
    unsignedMember(*info, "texCoord", false);
}

struct Sections {
    const Json& buffers;
    const Json& bufferViews;
    const Json& accessors;
    const Json& images;
    const Json& samplers;
    const Json& textures;
    const Json& materials;
    const Json& meshes;
    const Json& nodes;
    const Json& scenes;
    const Json& skins;
    const Json& animations;
    const Json& cameras;
};

// A buffer view's `buffer` is required, so it is never -1. An accessor's `bufferView` is optional
// and stays -1 when absent.
void readBuffers(const Sections& s, GlbLayout& layout) {
    for (const Json& buffer : s.buffers) {
        layout.buffers.push_back({unsignedMember(buffer, "byteLength", true),
                                  stringMember(buffer, "uri", false)});
    }
    for (const Json& view : s.bufferViews) {
        GlbLayout::BufferView record;
        record.buffer = static_cast<size_t>(indexMember(view, "buffer", s.buffers.size(), true));
        record.byteOffset = unsignedMember(view, "byteOffset", false);
        record.byteLength = unsignedMember(view, "byteLength", true);
        record.byteStride = unsignedMember(view, "byteStride", false);
        // Either meshopt extension marks the view, even if the extension object is empty.
        record.meshopt = extension(view, "EXT_meshopt_compression") != nullptr ||
                         extension(view, "KHR_meshopt_compression") != nullptr;
        layout.bufferViews.push_back(record);
    }
    for (const Json& accessor : s.accessors) {
        GlbLayout::Accessor record;
        record.bufferView = indexMember(accessor, "bufferView", s.bufferViews.size(), false);
        record.byteOffset = unsignedMember(accessor, "byteOffset", false);
        record.componentType = static_cast<int>(unsignedMember(accessor, "componentType", true));
        record.normalized = boolMember(accessor, "normalized");
        record.count = unsignedMember(accessor, "count", true);
        record.type = stringMember(accessor, "type", true);
        record.sparse = objectMember(accessor, "sparse") != nullptr;
        layout.accessors.push_back(record);
    }
}

void readImagesAndMaterials(const Sections& s, GlbLayout& layout) {
    for (const Json& image : s.images) {
        layout.images.push_back({stringMember(image, "uri", false),
                                 indexMember(image, "bufferView", s.bufferViews.size(), false)});
        // The MIME type is only checked to be a string.
        stringMember(image, "mimeType", false);
    }
    // A texture's plain source and the sources named by the listed extensions are checked the same
    // way.
    for (const Json& texture : s.textures) {
        indexMember(texture, "source", s.images.size(), false);
        indexMember(texture, "sampler", s.samplers.size(), false);
        for (const char* name : {"KHR_texture_basisu", "EXT_texture_webp"}) {
            if (const Json* source = extension(texture, name)) {
                indexMember(*source, "source", s.images.size(), false);
            }
        }
    }
    // Material factors and texture references are only type- and range-checked here; no values are
    // kept except the material count.
    for (const Json& material : s.materials) {
        if (const Json* pbr = objectMember(material, "pbrMetallicRoughness")) {
            checkNumberArray(*pbr, "baseColorFactor", 4);
            checkNumber(*pbr, "metallicFactor");
            checkNumber(*pbr, "roughnessFactor");
            checkTextureInfo(*pbr, "baseColorTexture", s.textures.size());
            checkTextureInfo(*pbr, "metallicRoughnessTexture", s.textures.size());
        }
        for (const char* key : {"normalTexture", "occlusionTexture", "emissiveTexture"}) {
            checkTextureInfo(material, key, s.textures.size());
        }
        checkNumberArray(material, "emissiveFactor", 3);
        stringMember(material, "alphaMode", false);
        checkNumber(material, "alphaCutoff");
        boolMember(material, "doubleSided");
    }
}

// Reads without a type check. This relies on `checkIndexMap` having already run on the same
// primitive, which proves each attribute is an unsigned index below the accessor count.
int attributeAccessor(const Json& primitive, const char* name) {
    const Json* attributes = find(primitive, "attributes");
    const Json* accessor = attributes ? find(*attributes, name) : nullptr;
    return accessor ? static_cast<int>(accessor->get<uint64_t>()) : -1;
}

void readMeshes(const Sections& s, GlbLayout& layout) {
    for (const Json& mesh : s.meshes) {
        GlbLayout::Mesh record;
        for (const Json& primitive : objectArray(mesh, "primitives")) {
            // This must stay before the `push_back` below, because `attributeAccessor` depends on
            // it for safe reads.
            checkIndexMap(primitive, "attributes", s.accessors.size(), true);
            record.primitives.push_back(
                {attributeAccessor(primitive, "POSITION"), attributeAccessor(primitive, "NORMAL"),
                 attributeAccessor(primitive, "TEXCOORD_0"),
                 indexMember(primitive, "indices", s.accessors.size(), false)});
            indexMember(primitive, "material", s.materials.size(), false);
            unsignedMember(primitive, "mode", false);
            for (const Json& target : objectArray(primitive, "targets")) {
                for (const Json& item : target) indexValue(item, s.accessors.size());
            }
            if (const Json* compression = extension(primitive, "KHR_draco_mesh_compression")) {
                // The flag is per mesh: one Draco primitive marks the whole mesh.
                record.dracoCompressed = true;
                indexMember(*compression, "bufferView", s.bufferViews.size(), false);
            }
        }
        checkNumberArray(mesh, "weights", 0);
        layout.meshes.push_back(std::move(record));
    }
}

void readNodesAndScenes(const Sections& s, GlbLayout& layout) {
    // Sizing first lets a node name a child that appears later in the array.
    layout.nodes.resize(s.nodes.size());
    for (size_t i = 0; i < s.nodes.size(); ++i) {
        const Json& node = s.nodes[i];
        for (int child : indexArray(node, "children", s.nodes.size())) {
            // Listing the same child twice also lands here. For example, node 0 with children [1,
            // 1] sets node 1's parent on the first entry and is refused on the second.
            if (layout.nodes[child].parent >= 0) refuse(kGlbInvalidGltf);  // a second parent
            layout.nodes[child].parent = static_cast<int>(i);
        }
        layout.nodes[i].mesh = indexMember(node, "mesh", s.meshes.size(), false);
        indexMember(node, "camera", s.cameras.size(), false);
        indexMember(node, "skin", s.skins.size(), false);
        checkNumberArray(node, "matrix", 16);
        checkNumberArray(node, "rotation", 4);
        checkNumberArray(node, "scale", 3);
        checkNumberArray(node, "translation", 3);
        checkNumberArray(node, "weights", 0);
    }
    for (const Json& scene : s.scenes) {
        // Roots from every scene are appended in order; a node that is root of two scenes appears
        // twice.
        for (int root : indexArray(scene, "nodes", s.nodes.size())) layout.sceneRoots.push_back(root);
    }
    for (const Json& skin : s.skins) {
        indexArray(skin, "joints", s.nodes.size());
        indexMember(skin, "skeleton", s.nodes.size(), false);
        indexMember(skin, "inverseBindMatrices", s.accessors.size(), false);
    }
    for (const Json& animation : s.animations) {
        const Json& samplers = objectArray(animation, "samplers");
        for (const Json& sampler : samplers) {
            indexMember(sampler, "input", s.accessors.size(), true);
            indexMember(sampler, "output", s.accessors.size(), true);
        }
        for (const Json& channel : objectArray(animation, "channels")) {
            // A channel's sampler indexes its own animation's samplers, not a global list.
            indexMember(channel, "sampler", samplers.size(), true);
            if (const Json* target = objectMember(channel, "target")) {
                indexMember(*target, "node", s.nodes.size(), false);
            }
        }
    }
    layout.materialCount = s.materials.size();
    layout.skinCount = s.skins.size();
    layout.animationCount = s.animations.size();
}

// The container: a 12-byte header, the JSON chunk, and optionally a binary chunk. Returns the
// JSON chunk's offset and length and records the binary chunk's in the layout.
std::pair<size_t, size_t> readChunks(std::span<const uint8_t> glb, GlbLayout& layout) {
    // Older containers are legacy glTF; newer ones a format this reader does not know.
    const uint32_t version = readUint32(glb, 4);
    // For example, version 1 gives the legacy code and version 3 the unknown-format code.
    if (version != kGlbVersion) refuse(version < kGlbVersion ? kGlbLegacyGltf : kGlbUnknownFormat);
    const uint64_t length = readUint32(glb, 8);
    // The declared total must fit in the bytes given and hold at least the header and one chunk
    // header. Trailing bytes past it are ignored.
    if (length > glb.size() || length < kHeaderBytes + kChunkHeaderBytes) refuse(kGlbDataTooShort);
    const uint64_t jsonLength = readUint32(glb, 12);
    // `length` is at least 20 here, so the subtraction cannot wrap.
    if (jsonLength > length - kHeaderBytes - kChunkHeaderBytes) refuse(kGlbDataTooShort);
    if (readUint32(glb, 16) != kJsonChunkType) refuse(kGlbUnknownFormat);

    // For example, if the total is 100 and the JSON is 60 bytes, the binary header starts at 80.
    // 88 ≤ 100, so a binary chunk of at most 12 bytes is accepted. With fewer than 8 bytes after
    // the JSON, no binary chunk is recorded.
    const uint64_t binHeader = kHeaderBytes + kChunkHeaderBytes + jsonLength;
    if (binHeader + kChunkHeaderBytes <= length) {
        const uint64_t binLength = readUint32(glb, binHeader);
        if (binLength > length - binHeader - kChunkHeaderBytes) refuse(kGlbDataTooShort);
        if (readUint32(glb, binHeader + 4) != kBinChunkType) refuse(kGlbUnknownFormat);
        layout.binOffset = binHeader + kChunkHeaderBytes;
        layout.binLength = binLength;
    }
    return {kHeaderBytes + kChunkHeaderBytes, static_cast<size_t>(jsonLength)};
}

}  // namespace

std::string invalidGlbStructureMessage(int code) {
    // For example, `kGlbInvalidGltf` gives "Invalid GLB structure: 4".
    return "Invalid GLB structure: " + std::to_string(code);
}

size_t glbComponentSize(int componentType) {
    switch (componentType) {
        case 5120: case 5121: return 1;  // byte, unsigned byte
        case 5122: case 5123: return 2;  // short, unsigned short
        case 5125: case 5126: return 4;  // unsigned int, float
        default: return 0;
    }
}

// Apart from the padded matrix types, the size is the component size times the component count.
// For example, MAT3 of 2-byte components is 24 bytes rather than 18, because each 6-byte column is
// padded to 8.
uint64_t accessorElementSize(int componentType, const std::string& type) {
    const uint64_t componentSize = glbComponentSize(componentType);
    if (componentSize == 0) return 0;
    if (type == "SCALAR") return componentSize;
    if (type == "VEC2") return componentSize * 2;
    if (type == "VEC3") return componentSize * 3;
    if (type == "VEC4") return componentSize * 4;
    if (type == "MAT2") return componentSize == 1 ? 8 : componentSize * 4;
    if (type == "MAT3") return componentSize <= 2 ? 12 * componentSize : componentSize * 9;
    if (type == "MAT4") return componentSize * 16;
    return 0;
}

GlbLayout readGlbLayout(std::span<const uint8_t> glb) {
    // This guarantees the 20 bytes that `readChunks` reads before it knows the declared length.
    if (glb.size() < kHeaderBytes + kChunkHeaderBytes) refuse(kGlbDataTooShort);
    GlbLayout layout;
    const auto [jsonOffset, jsonLength] = readChunks(glb, layout);
    const uint8_t* json = glb.data() + jsonOffset;
    // This runs before the parse because the parser recurses once per nesting level.
    checkNesting(json, jsonLength);
    // With exceptions turned off, malformed JSON comes back as a discarded value instead of
    // throwing.
    const Json root = Json::parse(json, json + jsonLength, nullptr, false);
    if (root.is_discarded()) refuse(kGlbInvalidJson);
    if (!root.is_object()) refuse(kGlbInvalidGltf);

    const Json* asset = objectMember(root, "asset");
    if (!asset) refuse(kGlbInvalidGltf);
    const std::string version = stringMember(*asset, "version", true);
    // The version is read as a leading number: "2.0" passes, while "1.0" or text with no leading
    // number reads below 2 and is refused as legacy.
    if (std::atof(version.c_str()) < 2) refuse(kGlbLegacyGltf);

    // Every top-level array is type-checked here, before any cross-reference, so each reader below
    // can use every section's size.
    const Sections sections{objectArray(root, "buffers"),   objectArray(root, "bufferViews"),
                            objectArray(root, "accessors"), objectArray(root, "images"),
                            objectArray(root, "samplers"),  objectArray(root, "textures"),
                            objectArray(root, "materials"), objectArray(root, "meshes"),
                            objectArray(root, "nodes"),     objectArray(root, "scenes"),
                            objectArray(root, "skins"),     objectArray(root, "animations"),
                            objectArray(root, "cameras")};
    readBuffers(sections, layout);
    readImagesAndMaterials(sections, layout);
    readMeshes(sections, layout);
    readNodesAndScenes(sections, layout);
    // The default scene is only range-checked; `sceneRoots` covers all scenes regardless.
    indexMember(root, "scene", sections.scenes.size(), false);
    return layout;
}

}  // namespace qf
