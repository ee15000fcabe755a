/*
 * Decides whether an exception's text is a message that importing may show a user, and runs a load
 * while sorting out what came of it. The fixed sentences and the decoder sentences live in
 * function-local static sets built on first use. Other messages are accepted by a prefix followed
 * by a file name or parser text. tryLoad applies a predicate chosen by the caller, isAssetMessage
 * by default, to runtime_error refusals and records anything else as a problem.
 */
#include "AssetMessages.h"

#include <set>
#include <stdexcept>

namespace qf::test {

namespace {

// These are exact sentences only, so a message with anything appended matches none of them.
const std::set<std::string>& fixedMessages() {
    static const std::set<std::string> messages = {
        // files and models
        "An individual model or image exceeds 256 MiB",
        "Import a static GLB or OBJ model",
        "Model has non-finite coordinates",
        "Model has no triangles",
        "Model has zero size",
        "Package external model textures as local files",
        // OBJ
        "OBJ exceeds 3 million source vertices",
        "OBJ contains a face that could not be triangulated",
        "OBJ vertex index is out of range",
        "OBJ normal index is out of range",
        "OBJ UV index is out of range",
        "OBJ exceeds 3 million expanded vertices",
        "OBJ polygons are too large to triangulate. Export triangles or quads",
        "OBJ model exceeds 12 million triangles",
        // GLB
        "Not a GLB file",
        "GLB JSON exceeds 16 MiB",
        "GLB JSON is nested more than 64 levels deep",
        "Skinned GLB models are outside Quillform v1. Export a static mesh",
        "GLB scene exceeds 100,000 nodes or meshes",
        "GLB lists more than 256 buffers or 1,024 images",
        "GLB buffer exceeds 256 MiB",
        "GLB dependencies must use relative paths or embedded data for portable projects",
        "Sparse GLB accessors are unsupported. Export dense static geometry",
        "GLB accessor exceeds 9 million elements",
        "Meshopt-compressed GLB buffers are unsupported",
        "GLB buffer view is out of bounds",
        "GLB accessor has no buffer view",
        "GLB accessor is out of bounds",
        "Missing or invalid GLB buffer dependency",
        "GLB validation failed",
        "GLB node hierarchy is cyclic or too deep",
        "Export uncompressed static triangles for GLB import",
        "GLB position data is invalid or exceeds 3 million vertices",
        "Invalid GLB normals",
        "Invalid GLB UVs",
        "Cannot read GLB position",
        "GLB triangle index count is invalid",
        "GLB vertex index is out of bounds",
        "GLB model exceeds 100,000 parts, 12 million vertices or 12 million triangles across "
        "its mesh instances",
        "GLB textures must use untransformed TEXCOORD_0",
        "Use PNG or JPEG textures in GLB",
        "GLB image buffer is missing",
        "GLB texture has no image data",
    };
    return messages;
}

const std::set<std::string>& decoderMessages() {
    static const std::set<std::string> messages = {
        "Cannot initialize image decoder", "Cannot create Windows image decoder",
        "Cannot create image stream",      "Cannot read embedded image",
        "Unsupported texture. Use PNG or JPEG", "Cannot decode texture frame",
        "Cannot read texture dimensions",  "Texture exceeds 16 megapixels",
        "Texture is wider or taller than 16384 pixels", "Texture data is damaged or truncated",
        "Cannot create texture converter", "Cannot convert texture to RGBA",
        "Cannot copy texture pixels",
    };
    return messages;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    // The text must be strictly longer than the prefix. A prefix with nothing after it, such as
    // "Missing asset: " alone, is not accepted.
    return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// This is an exact match only: the decoder's sentence with no file name after it.
bool isDecoderMessage(const std::string& message) { return decoderMessages().count(message) != 0; }

bool isAssetMessage(const std::string& message) {
    if (fixedMessages().count(message)) return true;
    for (const char* prefix :
         {"Missing asset: ", "Cannot read asset: ", "Missing GLB dependency: ", "Invalid OBJ: "}) {
        if (startsWith(message, prefix)) return true;
    }
    const std::string structure = "Invalid GLB structure: ";
    // Only a single digit from 1 to 9 may follow. "Invalid GLB structure: 7" is accepted, while
    // "0", "12" or "7 x" are not.
    if (startsWith(message, structure)) {
        const std::string code = message.substr(structure.size());
        return code.size() == 1 && code[0] >= '1' && code[0] <= '9';
    }
    // A decoder sentence counts once a file is named after it, as in "Cannot copy texture pixels:
    // " followed by a path.
    for (const std::string& decoder : decoderMessages()) {
        if (startsWith(message, decoder + ": ")) return true;
    }
    return false;
}

LoadOutcome tryLoad(const std::function<void()>& load,
                    const std::function<bool(const std::string&)>& expected) {
    try {
        load();
        return {true, ""};
    } catch (const std::runtime_error& refusal) {
        // An accepted refusal leaves problem empty, so the caller counts it only as refused.
        if (expected(refusal.what())) return {false, ""};
        return {false, std::string("not a user's message: ") + refusal.what()};
    } catch (const std::exception& other) {
        return {false, std::string("escaped: ") + other.what()};
    }
}

}  // namespace qf::test
