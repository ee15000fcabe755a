/*
 * Returns a host world's pixel base address through the suite call for its bit depth, turning a
 * host error into an exception.
 */
#include "render/WorldBase.h"

#include "host/AEError.h"

namespace qf {

void* worldBaseAddress(const AEGP_WorldSuite3& worlds, AEGP_WorldH world, AEGP_WorldType type) {
    if (type == AEGP_WorldType_8) {
        PF_Pixel8* base = nullptr;
        // Each call fills a pointer of its own pixel type; callers cast the returned void* back by
        // the same type.
        throwIfAeError(worlds.AEGP_GetBaseAddr8(world, &base));
        return base;
    }
    if (type == AEGP_WorldType_16) {
        PF_Pixel16* base = nullptr;
        throwIfAeError(worlds.AEGP_GetBaseAddr16(world, &base));
        return base;
    }
    PF_PixelFloat* base = nullptr;
    throwIfAeError(worlds.AEGP_GetBaseAddr32(world, &base));
    return base;
}

}  // namespace qf
