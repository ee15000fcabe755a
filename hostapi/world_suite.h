#pragma once
// Making and reading image buffers.
#include "hostapi/pf_pixel.h"
#include "hostapi/pf_world.h"
#include "hostapi/world.h"

// Any thread; one buffer is used by one thread at a time.
struct AEGP_WorldSuite3 {
    // A new buffer, cleared to transparent black, which the caller disposes of.
    A_Err (*AEGP_New)(AEGP_PluginID plugin, AEGP_WorldType type, A_long width, A_long height,
                      AEGP_WorldH* world);
    A_Err (*AEGP_Dispose)(AEGP_WorldH world);
    A_Err (*AEGP_GetType)(AEGP_WorldH world, AEGP_WorldType* type);
    A_Err (*AEGP_GetSize)(AEGP_WorldH world, A_long* width, A_long* height);
    A_Err (*AEGP_GetRowBytes)(AEGP_WorldH world, A_u_long* row_bytes);
    // The first pixel of the top row; each answers an error for a buffer of another type.
    A_Err (*AEGP_GetBaseAddr8)(AEGP_WorldH world, PF_Pixel8** base);
    A_Err (*AEGP_GetBaseAddr16)(AEGP_WorldH world, PF_Pixel16** base);
    A_Err (*AEGP_GetBaseAddr32)(AEGP_WorldH world, PF_PixelFloat** base);
    A_Err (*AEGP_FillOutPFEffectWorld)(AEGP_WorldH world, PF_EffectWorld* effect_world);
};

template <>
struct SuiteTraits<AEGP_WorldSuite3> {
    static constexpr const char* name = "AEGP World Suite";
    static constexpr int32_t version = 3;
};
