#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "hostapi/memory_suite.h"

namespace sim {

// Host memory handles with their misuse on record: leaks, double frees, frees of locked
// handles, unbalanced unlocks and use of handles the host never made.
class MemoryState {
public:
    AEGP_MemHandle allocate(const std::string& what, AEGP_MemSize size, bool clear);
    // Handles the host fills for the module: NUL-terminated 8-bit or UTF-16 text.
    AEGP_MemHandle allocateText(const std::string& what, const std::string& text);
    AEGP_MemHandle allocateUtf16(const std::string& what, const std::u16string& text);

    A_Err free(AEGP_MemHandle handle);
    A_Err lock(AEGP_MemHandle handle, void** data);
    A_Err unlock(AEGP_MemHandle handle);
    A_Err size(AEGP_MemHandle handle, AEGP_MemSize* size);

    // The bytes of a live handle (a copy), for checks.
    std::vector<uint8_t> bytes(AEGP_MemHandle handle) const;
    bool isLive(AEGP_MemHandle handle) const;
    int lockCount(AEGP_MemHandle handle) const;

    // Live handles as "what (size bytes)"; handles handed to the host are among them.
    std::vector<std::string> live() const;
    std::vector<AEGP_MemHandle> liveHandles() const;
    std::vector<std::string> problems() const;

private:
    struct Block {
        std::string what;
        std::vector<uint8_t> bytes;
        int locks = 0;
    };
    Block* find(AEGP_MemHandle handle);
    const Block* find(AEGP_MemHandle handle) const;
    A_Err misuse(const std::string& problem, AEGP_MemHandle handle);
    // A handle this host gave out, live or freed: handles are made in order, never reused.
    bool wasMade(AEGP_MemHandle handle) const;

    static constexpr uintptr_t kFirstId = 0x1000;
    static constexpr uintptr_t kIdStep = 0x10;
    mutable std::mutex mutex_;
    uintptr_t nextId_ = kFirstId;  // handles are never reused, so stale ones are recognised
    std::map<uintptr_t, Block> blocks_;
    std::vector<std::string> problems_;
};

}  // namespace sim
