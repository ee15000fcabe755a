/*
 * Loads a module DLL in the constructor and frees it in the destructor, so the module stays loaded
 * for exactly the object's lifetime. The entry point is looked up by name, and a missing export
 * becomes an exception. installModule lays out a plug-in folder by copying the module and a
 * companion script into it.
 */
#include "simulator/core/PluginModule.h"

#include <stdexcept>
#include <system_error>

namespace sim {

PluginModule::PluginModule(const std::filesystem::path& file)
    : file_(file), module_(LoadLibraryW(file.c_str())) {
    if (module_ == nullptr) {
        // Read at once, before the path conversion below makes calls that could change the last
        // error.
        const DWORD error = GetLastError();
        const std::u8string name = file.u8string();
        // The UTF-8 path is copied byte for byte into a std::string for the message.
        throw std::runtime_error("cannot load " + std::string(name.begin(), name.end()) + ": " +
                                 std::system_category().message(static_cast<int>(error)));
    }
}

PluginModule::~PluginModule() { FreeLibrary(module_); }

FARPROC PluginModule::findExport(const char* name) const {
    return GetProcAddress(module_, name);
}

AEGP_PluginInitFunc PluginModule::entryPoint() const {
    auto entry = reinterpret_cast<AEGP_PluginInitFunc>(
        reinterpret_cast<void*>(findExport(kEntryPointFuncName)));
    if (entry == nullptr) throw std::runtime_error("the module does not export EntryPointFunc");
    return entry;
}

std::filesystem::path installModule(const std::filesystem::path& folder,
                                    const std::filesystem::path& moduleFile,
                                    const std::filesystem::path& companionScript) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    const fs::path installed = folder / moduleFile.filename();
    fs::copy_file(moduleFile, installed, fs::copy_options::overwrite_existing);
    // The script always lands under one fixed name, whatever the source file is called; both
    // copies replace any files already there.
    fs::copy_file(companionScript, folder / "Quillform.jsx", fs::copy_options::overwrite_existing);
    return installed;
}

}  // namespace sim
