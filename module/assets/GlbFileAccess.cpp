#include "assets/GlbFileAccess.h"

#include <stdexcept>

#include "assets/AssetBytes.h"
#include "assets/AssetFileStamp.h"
#include "assets/ModelReference.h"

namespace qf {

namespace {

const char* const kNotPortable =
    "GLB dependencies must use relative paths or embedded data for portable projects";

std::filesystem::path canonicalFolder(const std::filesystem::path& folder) {
    std::error_code error;
    auto canonical = std::filesystem::weakly_canonical(folder, error);
    return error ? folder.lexically_normal() : canonical;
}

}  // namespace

void checkGlbDependency(const std::filesystem::path& glbFolder, const std::string& uri,
                        Model& model) {
    if (uri.empty() || uri.rfind("data:", 0) == 0) return;
    const std::filesystem::path reference(uri);
    if (reference.has_root_name() || reference.has_root_directory() ||
        uri.find(':') != std::string::npos || uri.find('\0') != std::string::npos) {
        throw std::runtime_error(kNotPortable);
    }
    const auto path = resolveModelReference(glbFolder, uri);
    if (!isWithinFolder(path, canonicalFolder(glbFolder))) throw std::runtime_error(kNotPortable);
    if (!statAssetFile(path)) throw std::runtime_error("Missing GLB dependency: " + path.string());
    model.dependencies.push_back(path);
}

GlbBufferFiles::GlbBufferFiles(const std::filesystem::path& glbFolder,
                               std::vector<uint64_t> bufferLengths, Model& model)
    : folder_(canonicalFolder(glbFolder)),
      baseFolder_(folder_.string()),
      bufferLengths_(std::move(bufferLengths)),
      model_(model) {}

tinygltf::FsCallbacks GlbBufferFiles::callbacks() {
    tinygltf::FsCallbacks callbacks{};
    callbacks.FileExists = [this](const std::string& path, void*) { return exists(path); };
    callbacks.ExpandFilePath = [](const std::string& path, void*) { return path; };
    callbacks.ReadWholeFile = [this](std::vector<unsigned char>* out, std::string*,
                                     const std::string& path, void*) { return read(out, path); };
    callbacks.WriteWholeFile = [](std::string*, const std::string&,
                                  const std::vector<unsigned char>&, void*) { return false; };
    callbacks.GetFileSizeInBytes = [this](size_t* size, std::string*, const std::string& path,
                                          void*) {
        if (!exists(path)) return false;
        *size = static_cast<size_t>(statAssetFile(path)->size);
        return true;
    };
    callbacks.user_data = nullptr;
    return callbacks;
}

// tinygltf asks for the base folder joined with the URI, then for the URI under ".": only
// the first form, resolving inside the model's folder, names a file it may read.
bool GlbBufferFiles::exists(const std::string& candidate) const {
    const std::string prefix = baseFolder_ + "/";
    if (candidate.compare(0, prefix.size(), prefix) != 0) return false;
    try {
        const auto path = resolveModelReference(folder_, candidate.substr(prefix.size()));
        return isWithinFolder(path, folder_) && statAssetFile(path).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

bool GlbBufferFiles::read(std::vector<unsigned char>* out, const std::string& path) {
    if (!exists(path) || nextBuffer_ >= bufferLengths_.size()) return false;
    const uint64_t requested = bufferLengths_[nextBuffer_++];
    if (requested > kMaxAssetFileBytes) return false;
    try {
        std::vector<uint8_t> bytes = readAssetBytes(path);
        if (requested > bytes.size()) return false;
        // A file longer than its buffer holds the buffer at its start.
        if (requested != 0) bytes.resize(static_cast<size_t>(requested));
        *out = std::move(bytes);
        model_.dependencies.push_back(std::filesystem::path(path));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace qf
