/*
 * Keeps the host's memory blocks in a map keyed by handle value, where each handle is an integer
 * ID cast to a pointer, and the ID advances by a fixed step on each allocation. The public calls
 * take the mutex, look a block up with find, and pass a missing handle to misuse. misuse uses
 * wasMade to tell a freed handle from one never given out, and records the problem text. Each
 * block carries its own lock count, which free and unlock check. The query methods return copies,
 * for tests.
 */
#include "simulator/core/MemoryState.h"

#include <cstring>

#include "simulator/core/HostErrors.h"

namespace sim {

namespace {
// The handle is never dereferenced; its pointer value only serves as the map key.
uintptr_t idOf(AEGP_MemHandle handle) { return reinterpret_cast<uintptr_t>(handle); }
}  // namespace

AEGP_MemHandle MemoryState::allocate(const std::string& what, AEGP_MemSize size, bool clear) {
    std::lock_guard lock(mutex_);
    // With kFirstId 0x1000 and kIdStep 0x10, the first handle is 0x1000 and the second 0x1010;
    // nextId_ only grows, so a freed ID is never handed out again.
    const uintptr_t id = nextId_;
    nextId_ += kIdStep;
    // operator[] creates the block, with a lock count of zero.
    Block& block = blocks_[id];
    block.what = what;
    block.bytes.assign(size, clear ? 0 : 0xCD);  // uncleared blocks hold junk, as a host's would
    return reinterpret_cast<AEGP_MemHandle>(id);
}

AEGP_MemHandle MemoryState::allocateText(const std::string& what, const std::string& text) {
    // The extra byte holds the terminating NUL: "abc" takes 4 bytes, and c_str supplies the zero
    // that is copied with it.
    AEGP_MemHandle handle = allocate(what, text.size() + 1, true);
    // allocate has already let the mutex go, so it is taken again before the new block is looked
    // up.
    std::lock_guard lock(mutex_);
    std::memcpy(find(handle)->bytes.data(), text.c_str(), text.size() + 1);
    return handle;
}

AEGP_MemHandle MemoryState::allocateUtf16(const std::string& what, const std::u16string& text) {
    // One extra char16_t for the terminator, counted in bytes: u"ab" takes (2 + 1) * 2 = 6.
    const size_t bytes = (text.size() + 1) * sizeof(char16_t);
    AEGP_MemHandle handle = allocate(what, bytes, true);
    std::lock_guard lock(mutex_);
    std::memcpy(find(handle)->bytes.data(), text.c_str(), bytes);
    return handle;
}

MemoryState::Block* MemoryState::find(AEGP_MemHandle handle) {
    auto it = blocks_.find(idOf(handle));
    return it == blocks_.end() ? nullptr : &it->second;
}

const MemoryState::Block* MemoryState::find(AEGP_MemHandle handle) const {
    auto it = blocks_.find(idOf(handle));
    return it == blocks_.end() ? nullptr : &it->second;
}

bool MemoryState::wasMade(AEGP_MemHandle handle) const {
    const uintptr_t id = idOf(handle);
    // Checks the ID sequence rather than the map. Once nextId_ has passed it, 0x1010 counts as
    // made even after it is freed. 0x1008 is off the step and 0x0800 is below the first ID, so
    // both count as never made.
    return id >= kFirstId && id < nextId_ && (id - kFirstId) % kIdStep == 0;
}

// Called while the public method already holds the mutex; it only records text and returns the
// bad-handle error.
A_Err MemoryState::misuse(const std::string& problem, AEGP_MemHandle handle) {
    const bool stale = wasMade(handle);
    problems_.push_back(problem + (stale ? " (already freed handle)" : " (unknown handle)"));
    return kHostErrorBadHandle;
}

A_Err MemoryState::free(AEGP_MemHandle handle) {
    std::lock_guard lock(mutex_);
    Block* block = find(handle);
    if (block == nullptr) {
        // A handle in the sequence but not in the map was freed before, giving "double free
        // (already freed handle)"; otherwise the record reads "free (unknown handle)".
        return misuse(wasMade(handle) ? "double free" : "free", handle);
    }
    // A locked block is still freed after the problem is recorded, so its handle becomes stale.
    if (block->locks > 0) problems_.push_back("freed while locked: " + block->what);
    blocks_.erase(idOf(handle));
    return A_Err_NONE;
}

A_Err MemoryState::lock(AEGP_MemHandle handle, void** data) {
    std::lock_guard lock(mutex_);
    Block* block = find(handle);
    if (block == nullptr) return misuse("lock", handle);
    ++block->locks;
    *data = block->bytes.data();
    return A_Err_NONE;
}

A_Err MemoryState::unlock(AEGP_MemHandle handle) {
    std::lock_guard lock(mutex_);
    Block* block = find(handle);
    if (block == nullptr) return misuse("unlock", handle);
    // An unlock past zero is refused, and the count stays at zero.
    if (block->locks == 0) {
        problems_.push_back("unlocked without a lock: " + block->what);
        return kHostErrorBadHandle;
    }
    --block->locks;
    return A_Err_NONE;
}

A_Err MemoryState::size(AEGP_MemHandle handle, AEGP_MemSize* size) {
    std::lock_guard lock(mutex_);
    const Block* block = find(handle);
    if (block == nullptr) return misuse("size", handle);
    *size = block->bytes.size();
    return A_Err_NONE;
}

std::vector<uint8_t> MemoryState::bytes(AEGP_MemHandle handle) const {
    std::lock_guard lock(mutex_);
    const Block* block = find(handle);
    // An unknown or freed handle gives an empty vector and records no problem.
    return block ? block->bytes : std::vector<uint8_t>{};
}

bool MemoryState::isLive(AEGP_MemHandle handle) const {
    std::lock_guard lock(mutex_);
    return find(handle) != nullptr;
}

int MemoryState::lockCount(AEGP_MemHandle handle) const {
    std::lock_guard lock(mutex_);
    const Block* block = find(handle);
    // A dead handle reads as zero locks.
    return block ? block->locks : 0;
}

std::vector<std::string> MemoryState::live() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    // The map keeps IDs ascending, so the lines come in allocation order.
    for (const auto& [id, block] : blocks_) {
        out.push_back(block.what + " (" + std::to_string(block.bytes.size()) + " bytes)");
    }
    return out;
}

std::vector<AEGP_MemHandle> MemoryState::liveHandles() const {
    std::lock_guard lock(mutex_);
    std::vector<AEGP_MemHandle> out;
    for (const auto& [id, block] : blocks_) out.push_back(reinterpret_cast<AEGP_MemHandle>(id));
    return out;
}

std::vector<std::string> MemoryState::problems() const {
    std::lock_guard lock(mutex_);
    return problems_;
}

}  // namespace sim
