#pragma once
#include <filesystem>
#include <string>

namespace qf {

// The file a model names (a material library, a texture, a GLB buffer or image URI): the
// weakly canonical form of `base` joined with `reference`; an absolute reference replaces the
// base. Throws "Package external model textures as local files" for a reference that contains
// "://" or begins with "data:". Whether the file exists is not checked.
std::filesystem::path resolveModelReference(const std::filesystem::path& base,
                                            const std::string& reference);

// A file name as a model file writes it: UTF-8 when it is valid UTF-8, otherwise text in the
// system's code page (an OBJ exported on Windows names "café.png" in Windows-1252).
std::filesystem::path pathFromModelText(const std::string& text);

// Whether `path` names `folder` itself or something below it; both weakly canonical.
bool isWithinFolder(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace qf
