#pragma once
#include <filesystem>
#include <string>

namespace qf {

// A model path from a record as a file path: an absolute Windows path (D:\models\a.obj,
// \\server\share\a.obj) as it is, any other relative to the saved project's folder. A
// relative path in a project never saved throws std::runtime_error. Any thread.
std::filesystem::path resolveModelPath(const std::string& utf8Path);

}  // namespace qf
