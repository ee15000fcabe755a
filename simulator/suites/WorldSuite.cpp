// The World suite: image buffers the module makes, the host's destination and the
// textures it renders.
#include "hostapi/world_suite.h"
#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"
#include "simulator/images/Pixels.h"
#include "simulator/suites/Answer.h"

namespace sim {

namespace {

// A world is one the module made, the destination, or a rendered texture.
std::shared_ptr<WorldPixels> worldOf(AEGP_WorldH handle, Answer& answer) {
    // A handle live as a texture is looked up as one. Every other handle is looked up as a World,
    // so a dead handle fails there.
    const bool texture = currentHost().handles.isLive(handle, HandleKind::Texture);
    return answer.handle<WorldPixels>(handle, texture ? HandleKind::Texture : HandleKind::World);
}

A_Err newWorld(AEGP_PluginID, AEGP_WorldType type, A_long width, A_long height, AEGP_WorldH* world) {
    Answer answer;
    // A null out-pointer fails before the type or size is looked at.
    if (answer.out(world) == nullptr) return answer.error();
    if (type != AEGP_WorldType_8 && type != AEGP_WorldType_16 && type != AEGP_WorldType_32) {
        return answer.refuse(kHostErrorBadArgument, "world type " + std::to_string(type));
    }
    // The product is taken in double so it can't overflow. 16384 by 16384 is exactly 2^28 and is
    // allowed, while 16385 by 16384 is refused. A zero width or height passes.
    if (width < 0 || height < 0 || static_cast<double>(width) * height > (1 << 28)) {
        return answer.refuse(kHostErrorOutOfMemory, "a world size the host can't make");
    }
    *world = static_cast<AEGP_WorldH>(currentHost().handles.add(
        HandleKind::World, HandleTable::Owner::Module, std::make_shared<WorldPixels>(type, width, height),
        std::to_string(width) + "x" + std::to_string(height) + " world"));
    return A_Err_NONE;
}

// Only World handles are disposed here; a texture handle is not of that kind.
A_Err disposeWorld(AEGP_WorldH world) {
    Answer answer;
    answer.dispose(world, HandleKind::World);
    return answer.error();
}

template <typename Out, typename Fill>
A_Err answerAboutWorld(AEGP_WorldH handle, Out* out, Fill fill) {
    return answerFrom(out, [&](Answer& answer) { return worldOf(handle, answer); }, fill);
}

A_Err getType(AEGP_WorldH handle, AEGP_WorldType* type) {
    return answerAboutWorld(handle, type, [](const WorldPixels& world, Answer&) { return world.type; });
}

// Both out-pointers are checked before failed(), so neither is written unless the world and both
// pointers are good.
A_Err getSize(AEGP_WorldH handle, A_long* width, A_long* height) {
    Answer answer;
    auto world = worldOf(handle, answer);
    answer.out(width);
    answer.out(height);
    if (answer.failed()) return answer.error();
    *width = world->width;
    *height = world->height;
    return A_Err_NONE;
}

A_Err getRowBytes(AEGP_WorldH handle, A_u_long* rowBytes) {
    return answerAboutWorld(handle, rowBytes, [](const WorldPixels& world, Answer&) {
        return static_cast<A_u_long>(world.rowBytes);
    });
}

// The Type parameter ties each table entry to one depth: asking GetBaseAddr16 of an 8-bit world
// makes the answer refuse.
template <AEGP_WorldType Type, typename Pixel>
A_Err getBaseAddr(AEGP_WorldH handle, Pixel** base) {
    return answerAboutWorld(handle, base, [](const WorldPixels& world, Answer& answer) {
        if (world.type != Type) answer.refuse(kHostErrorBadArgument, "a world of another depth");
        return reinterpret_cast<Pixel*>(const_cast<uint8_t*>(world.bytes.data()));
    });
}

A_Err fillOutPFEffectWorld(AEGP_WorldH handle, PF_EffectWorld* effectWorld) {
    Answer answer;
    auto world = worldOf(handle, answer);
    answer.out(effectWorld);
    if (answer.failed()) return answer.error();
    // A 16-bit world is flagged deep and a 32-bit world float. An 8-bit world gets no flags.
    effectWorld->world_flags = world->type == AEGP_WorldType_16   ? PF_WorldFlag_DEEP
                               : world->type == AEGP_WorldType_32 ? PF_WorldFlag_FLOAT
                                                                  : 0;
    effectWorld->width = world->width;
    effectWorld->height = world->height;
    effectWorld->rowbytes = static_cast<A_long>(world->rowBytes);
    effectWorld->data = world->base();
    return A_Err_NONE;
}

// The readers go through worldOf, so they accept rendered textures too; only AEGP_Dispose is
// limited to World handles.
const AEGP_WorldSuite3 table{
    anyThread<"AEGP_New", newWorld>,
    anyThreadRelease<"AEGP_Dispose", disposeWorld>,
    anyThread<"AEGP_GetType", getType>,
    anyThread<"AEGP_GetSize", getSize>,
    anyThread<"AEGP_GetRowBytes", getRowBytes>,
    anyThread<"AEGP_GetBaseAddr8", getBaseAddr<AEGP_WorldType_8, PF_Pixel8>>,
    anyThread<"AEGP_GetBaseAddr16", getBaseAddr<AEGP_WorldType_16, PF_Pixel16>>,
    anyThread<"AEGP_GetBaseAddr32", getBaseAddr<AEGP_WorldType_32, PF_PixelFloat>>,
    anyThread<"AEGP_FillOutPFEffectWorld", fillOutPFEffectWorld>,
};

}  // namespace

void installWorldSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
