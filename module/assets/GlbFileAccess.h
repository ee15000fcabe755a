#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/Model.h"
#include "assets/TinyGltf.h"

namespace qf {

// Checks a buffer or image URI of a GLB before anything is loaded: nothing to do for no URI
// or a "data:" URI; a URI that is absolute, root-relative, holds a ":" or leaves the model's
// folder is refused as not portable; a missing file gives "Missing GLB dependency: " + path.
// The resolved file is appended to the model's dependencies.
void checkGlbDependency(const std::filesystem::path& glbFolder, const std::string& uri,
                        Model& model);

// The file access tinygltf gets while it loads a GLB's external buffers: only files inside
// the model's folder (never the process's current folder), each read whole through the
// asset reader and cut to the length its buffer declares, each read recorded as a
// dependency. Image files are never read here (the image cache loads them).
class GlbBufferFiles {
public:
    // `bufferLengths`: the declared byte length of each external buffer, in file order.
    GlbBufferFiles(const std::filesystem::path& glbFolder, std::vector<uint64_t> bufferLengths,
                   Model& model);

    // The base folder to hand tinygltf, and the callbacks bound to this object.
    const std::string& baseFolder() const { return baseFolder_; }
    tinygltf::FsCallbacks callbacks();

private:
    bool exists(const std::string& candidate) const;
    bool read(std::vector<unsigned char>* out, const std::string& path);

    std::filesystem::path folder_;
    std::string baseFolder_;
    std::vector<uint64_t> bufferLengths_;
    size_t nextBuffer_ = 0;
    Model& model_;
};

}  // namespace qf
