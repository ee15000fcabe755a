#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "assets/Model.h"
#include "assets/TinyGltf.h"

namespace qf {

// The files one GLB names besides itself, for one import. Each distinct URI is resolved and
// looked at once, however many buffers or images name it; every naming still stands in the
// model's dependencies.
class GlbExternalFiles {
public:
    GlbExternalFiles(const std::filesystem::path& glbFolder, Model& model);

    // Checks a buffer or image URI before anything is loaded: nothing to do for no URI or a
    // "data:" URI; a URI that is absolute, root-relative, holds a ":" or leaves the model's
    // folder is refused as not portable; a missing file gives "Missing GLB dependency: " +
    // path. The resolved file is appended to the model's dependencies.
    void check(const std::string& uri);

    // What tinygltf gets while it loads the external buffers: each URI that `check` resolved
    // stands for its resolved path, the only files it may read, each read whole through the
    // asset reader, cut to the length its buffer declares (`bufferLengths`, one per external
    // buffer in file order) and recorded as a dependency under that same path. Image files
    // are never read here (the image cache loads them).
    void expectBuffers(std::vector<uint64_t> bufferLengths);
    tinygltf::FsCallbacks fsCallbacks();
    tinygltf::URICallbacks uriCallbacks();

private:
    bool read(std::vector<unsigned char>* out, const std::string& path);

    std::filesystem::path folder_;  // weakly canonical
    Model& model_;
    std::map<std::string, std::filesystem::path> resolved_;  // by URI
    std::map<std::string, std::filesystem::path> readable_;  // by the text tinygltf is given
    std::vector<uint64_t> bufferLengths_;
    size_t nextBuffer_ = 0;
};

}  // namespace qf
