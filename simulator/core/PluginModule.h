#pragma once
#include <windows.h>

#include <filesystem>

#include "hostapi/entry_point.h"

namespace sim {

// The module DLL, loaded with LoadLibraryW for the life of the object.
class PluginModule {
public:
    explicit PluginModule(const std::filesystem::path& file);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    // An export by name, or null when the module doesn't export it.
    FARPROC findExport(const char* name) const;
    AEGP_PluginInitFunc entryPoint() const;
    const std::filesystem::path& file() const { return file_; }
    HMODULE handle() const { return module_; }

private:
    std::filesystem::path file_;
    HMODULE module_;
};

// A plug-in folder as the host finds it: the module with the companion script beside it.
// Copies both into `folder` (created when missing) and returns the module's new path.
std::filesystem::path installModule(const std::filesystem::path& folder,
                                    const std::filesystem::path& moduleFile,
                                    const std::filesystem::path& companionScript);

}  // namespace sim
