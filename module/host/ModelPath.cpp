/*
 * Turns a UTF-8 model path into a file path. Absolute Windows paths are kept as they are, and any
 * other path is joined to the folder of the first project's saved file.
 */
#include "host/ModelPath.h"

#include <stdexcept>

#include "host/AEError.h"
#include "host/HostStrings.h"
#include "host/ModuleGlobals.h"
#include "host/SuiteHolder.h"
#include "hostapi/proj_suite.h"

namespace qf {

namespace {

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// A drive with its root (D:\) or a UNC name (\\server).
bool isAbsoluteWindowsPath(const std::wstring& path) {
    // Nothing under three characters is absolute. "D:" and "D:a" stay relative, "D:\a" is a drive
    // root and "\\s" a UNC name, while "\\\" is not.
    if (path.size() < 3) return false;
    if (path[1] == L':' && isSeparator(path[2])) return true;
    return isSeparator(path[0]) && isSeparator(path[1]) && !isSeparator(path[2]);
}

std::filesystem::path pathOfUtf8(const std::string& text) {
    // Built from a char8_t string so the bytes are taken as UTF-8 rather than in the narrow code
    // page.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace

std::filesystem::path resolveModelPath(const std::string& utf8Path) {
    const std::filesystem::path path = pathOfUtf8(utf8Path);
    if (isAbsoluteWindowsPath(path.wstring())) return path;

    SuiteHolder<AEGP_ProjSuite9> projects(basicSuite);
    AEGP_ProjectH project = nullptr;
    throwIfAeError(projects->AEGP_GetProjectByIndex(0, &project));
    AEGP_MemHandle projectPath = nullptr;
    throwIfAeError(projects->AEGP_GetProjectPath(project, &projectPath));
    const std::string projectFile = utf16MemHandleToUtf8(projectPath);
    if (projectFile.empty()) {
        throw std::runtime_error("Save the project before using collected model paths");
    }
    return pathOfUtf8(projectFile).parent_path() / path;
}

}  // namespace qf
