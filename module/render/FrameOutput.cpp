/*
 * Hands the rendered float pixels to the host. A temporary world of the destination's type and
 * size is filled with straight colour. The host's composite suite then transfers it in front of
 * the destination. ScopedWorld owns that world, so it is disposed of even when a host call throws.
 */
#include "render/FrameOutput.h"

#include "host/AEError.h"
#include "host/ModuleGlobals.h"
#include "hostapi/composite_suite.h"
#include "render/HostPixels.h"
#include "render/WorldBase.h"

namespace qf {

namespace {

class ScopedWorld {
public:
    explicit ScopedWorld(const AEGP_WorldSuite3& worlds) : worlds_(worlds) {}
    ~ScopedWorld() {
        // A handle that AEGP_New never filled stays null and is not disposed of.
        if (world_ != nullptr) worlds_.AEGP_Dispose(world_);
    }
    ScopedWorld(const ScopedWorld&) = delete;
    ScopedWorld& operator=(const ScopedWorld&) = delete;

    // AEGP_New fills the handle through out(); get() reads it afterwards.
    AEGP_WorldH* out() { return &world_; }
    AEGP_WorldH get() const { return world_; }

private:
    const AEGP_WorldSuite3& worlds_;
    AEGP_WorldH world_ = nullptr;
};

}  // namespace

void copyToDestination(const RenderCallSuites& suites, SPBasicSuite* basic, const Destination& destination,
                       const std::vector<float>& premultiplied) {
    const AEGP_WorldSuite3& worlds = *suites.worlds.get();
    ScopedWorld source(worlds);
    throwIfAeError(worlds.AEGP_New(pluginId, destination.type, static_cast<A_long>(destination.width),
                                   static_cast<A_long>(destination.height), source.out()));
    A_u_long rowBytes = 0;
    // Host rows may be padded, so the world's own row bytes give writeStraightToHost its stride.
    throwIfAeError(worlds.AEGP_GetRowBytes(source.get(), &rowBytes));
    writeStraightToHost(premultiplied, destination.width, destination.height, destination.type,
                        worldBaseAddress(worlds, source.get(), destination.type), rowBytes);

    // The transfer call takes effect worlds, so both handles are described as such first.
    PF_EffectWorld from{}, to{};
    throwIfAeError(worlds.AEGP_FillOutPFEffectWorld(source.get(), &from));
    throwIfAeError(worlds.AEGP_FillOutPFEffectWorld(destination.world, &to));
    const SuiteHolder<AEGP_CompositeSuite4> composite(basic);
    const A_Rect area{0, 0, static_cast<A_long>(destination.width), static_cast<A_long>(destination.height)};
    const PF_CompositeMode mode{PF_Xfer_IN_FRONT, 3141, 255, 0};
    // The source's alpha is declared straight, matching what writeStraightToHost wrote.
    throwIfAeError(composite->AEGP_TransferRect(PF_Quality_HI, PF_MF_Alpha_STRAIGHT, PF_Field_FRAME, &area, &from, &mode,
                                                nullptr, nullptr, 0, 0, &to));
}

}  // namespace qf
