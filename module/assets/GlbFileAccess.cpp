/*
 * Resolves a GLB's external URIs inside its folder and serves them to tinygltf through file-system
 * and URI callbacks. check resolves each URI once, keyed by the URI and by the resolved path's
 * text, and records it as a model dependency. tinygltf then asks for that text, which decode
 * supplies. read hands out buffers in the order of expectBuffers' lengths, cut to each declared
 * length.
 */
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
    // If canonicalising fails, the lexically normal folder is used, so construction does not
    // throw.
    return error ? folder.lexically_normal() : canonical;
}

std::filesystem::path resolvePortable(const std::filesystem::path& folder, const std::string& uri) {
    const std::filesystem::path reference = pathFromModelText(uri);
    // Root names, root folders and any colon are refused, which covers drive letters and URI
    // schemes; a NUL byte is refused too.
    if (reference.has_root_name() || reference.has_root_directory() ||
        uri.find(':') != std::string::npos || uri.find('\0') != std::string::npos) {
        throw std::runtime_error(kNotPortable);
    }
    const auto path = resolveModelReference(folder, uri);
    // Checked again after resolving, so a relative path that climbs out through .. is refused.
    if (!isWithinFolder(path, folder)) throw std::runtime_error(kNotPortable);
    if (!statAssetFile(path)) throw std::runtime_error("Missing GLB dependency: " + path.string());
    return path;
}

}  // namespace

GlbExternalFiles::GlbExternalFiles(const std::filesystem::path& glbFolder, Model& model)
    : folder_(canonicalFolder(glbFolder)), model_(model) {}

void GlbExternalFiles::check(const std::string& uri) {
    // Empty URIs and embedded data: URIs need no file.
    if (uri.empty() || uri.rfind("data:", 0) == 0) return;
    auto known = resolved_.find(uri);
    if (known == resolved_.end()) {
        const auto path = resolvePortable(folder_, uri);
        known = resolved_.emplace(uri, path).first;
        readable_.emplace(path.string(), path);
    }
    // Appended on every call, so a URI listed twice adds its file twice.
    model_.dependencies.push_back(known->second);
}

void GlbExternalFiles::expectBuffers(std::vector<uint64_t> bufferLengths) {
    bufferLengths_ = std::move(bufferLengths);
    // Resets the read cursor: the nth read is paired with the nth length.
    nextBuffer_ = 0;
}

tinygltf::FsCallbacks GlbExternalFiles::fsCallbacks() {
    tinygltf::FsCallbacks callbacks{};
    callbacks.FileExists = [this](const std::string& path, void*) {
        return readable_.count(path) != 0;
    };
    callbacks.ExpandFilePath = [](const std::string& path, void*) { return path; };
    callbacks.ReadWholeFile = [this](std::vector<unsigned char>* out, std::string*,
                                     const std::string& path, void*) { return read(out, path); };
    callbacks.WriteWholeFile = [](std::string*, const std::string&,
                                  const std::vector<unsigned char>&, void*) { return false; };
    callbacks.GetFileSizeInBytes = [this](size_t* size, std::string*, const std::string& path,
                                          void*) {
        const auto known = readable_.find(path);
        const auto stamp = known == readable_.end() ? std::nullopt : statAssetFile(known->second);
        if (!stamp) return false;
        *size = static_cast<size_t>(stamp->size);
        return true;
    };
    // user_data stays null because each lambda captures this instead.
    callbacks.user_data = nullptr;
    return callbacks;
}

// A URI stands for the text of its resolved path; tinygltf, given no base folder, asks for
// exactly that text.
tinygltf::URICallbacks GlbExternalFiles::uriCallbacks() {
    tinygltf::URICallbacks callbacks{};
    callbacks.encode = nullptr;
    callbacks.decode = [](const std::string& uri, std::string* out, void* self) {
        const auto& resolved = static_cast<GlbExternalFiles*>(self)->resolved_;
        const auto known = resolved.find(uri);
        *out = known == resolved.end() ? std::string() : known->second.string();
        return true;
    };
    callbacks.user_data = this;
    return callbacks;
}

bool GlbExternalFiles::read(std::vector<unsigned char>* out, const std::string& text) {
    const auto known = readable_.find(text);
    if (known == readable_.end() || nextBuffer_ >= bufferLengths_.size()) return false;
    // Reads are paired with the lengths given to expectBuffers in call order, and a read beyond
    // them fails.
    const uint64_t requested = bufferLengths_[nextBuffer_++];
    if (requested > kMaxAssetFileBytes) return false;
    try {
        std::vector<uint8_t> bytes = readAssetBytes(known->second);
        if (requested > bytes.size()) return false;
        // A file longer than its buffer holds the buffer at its start.
        if (requested != 0) bytes.resize(static_cast<size_t>(requested));
        *out = std::move(bytes);
        model_.dependencies.push_back(known->second);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace qf
