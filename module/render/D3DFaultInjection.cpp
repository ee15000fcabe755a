/*
 * Keeps one process-wide list of injected Direct3D failures, each added by a ScopedD3DFailure
 * constructor and removed by its destructor under one mutex. injectedD3DFailure reads that list,
 * but first checks an atomic flag, so no lock is taken while no injection is active.
 */
#include "render/D3DFaultInjection.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace qf {

namespace {

struct Injection {
    unsigned id;
    std::string label;
    bool warp;
    HRESULT failure;
};

struct Injections {
    std::mutex mutex;
    std::vector<Injection> active;
    unsigned nextId = 0;
    std::atomic<bool> any{false};  // keeps the lock off the path of every real call
};

Injections& injections() {
    static Injections instance;
    return instance;
}

}  // namespace

HRESULT injectedD3DFailure(const char* label, bool warp) {
    Injections& all = injections();
    if (!all.any.load(std::memory_order_acquire)) return S_OK;
    std::lock_guard lock(all.mutex);
    for (const Injection& injection : all.active) {
        // The first match wins, so of two live injections for the same label and driver, the older
        // one's failure is returned.
        if (injection.warp == warp && injection.label == label) return injection.failure;
    }
    return S_OK;
}

ScopedD3DFailure::ScopedD3DFailure(std::string label, bool warp, HRESULT failure) {
    Injections& all = injections();
    std::lock_guard lock(all.mutex);
    // Each injection gets its own id, so a destructor removes only its own entry even when labels
    // repeat.
    id_ = all.nextId++;
    all.active.push_back({id_, std::move(label), warp, failure});
    all.any.store(true, std::memory_order_release);
}

ScopedD3DFailure::~ScopedD3DFailure() {
    Injections& all = injections();
    std::lock_guard lock(all.mutex);
    std::erase_if(all.active, [this](const Injection& injection) { return injection.id == id_; });
    // The flag drops back to false only once the last injection is gone.
    all.any.store(!all.active.empty(), std::memory_order_release);
}

}  // namespace qf
