/*
 * Reads and writes the 16-byte settings handle: the magic word at bytes 0-3, the version at byte 4
 * and the payload at bytes 5-15. Reading copies the fields with the handle locked and unlocks it
 * before the magic and version are checked.
 */
#include "render/RendererSettings.h"

#include <cstring>
#include <stdexcept>

#include "host/AEError.h"
#include "host/ModuleGlobals.h"

namespace qf {

RendererSettings readRendererSettings(const AEGP_MemorySuite1& memory, AEGP_MemHandle flat) {
    AEGP_MemSize size = 0;
    throwIfAeError(memory.AEGP_GetMemHandleSize(flat, &size));
    // The size is checked before locking, so the copies below never read past the handle's 16
    // bytes.
    if (size != RendererSettings::kSize) {
        throw std::runtime_error("Unsupported Kivo Drift renderer settings size");
    }
    void* data = nullptr;
    throwIfAeError(memory.AEGP_LockMemHandle(flat, &data));
    const auto* bytes = static_cast<const uint8_t*>(data);
    RendererSettings settings;
    // The magic is copied in the machine's byte order and compared as one word.
    std::memcpy(&settings.magic, bytes, sizeof settings.magic);
    settings.version = bytes[4];
    std::memcpy(settings.payload.data(), bytes + 5, settings.payload.size());
    throwIfAeError(memory.AEGP_UnlockMemHandle(flat));
    if (settings.magic != RendererSettings::kMagic || settings.version != RendererSettings::kVersion) {
        throw std::runtime_error("Unsupported Kivo Drift renderer settings version");
    }
    return settings;
}

void writeRendererSettings(const AEGP_MemorySuite1& memory, const RendererSettings& settings,
                           AEGP_MemHandle* handle) {
    // The new handle is cleared and reaches *handle here, before the lock below can fail.
    throwIfAeError(memory.AEGP_NewMemHandle(pluginId, "Quillform renderer settings", RendererSettings::kSize,
                                            AEGP_MemFlag_CLEAR, handle));
    void* data = nullptr;
    throwIfAeError(memory.AEGP_LockMemHandle(*handle, &data));
    auto* bytes = static_cast<uint8_t*>(data);
    std::memcpy(bytes, &settings.magic, sizeof settings.magic);
    bytes[4] = settings.version;
    std::memcpy(bytes + 5, settings.payload.data(), settings.payload.size());
    throwIfAeError(memory.AEGP_UnlockMemHandle(*handle));
}

}  // namespace qf
