#pragma once
// Compositing one image buffer onto another.
#include "hostapi/pf_composite.h"
#include "hostapi/pf_world.h"
#include "hostapi/rect.h"

// Any thread.
struct AEGP_CompositeSuite4 {
    // Composites `src_rect` of `src` onto `dst` with its top-left corner at (dest_x, dest_y).
    // Both buffers come from AEGP_FillOutPFEffectWorld. Blending tables and mask may be null.
    A_Err (*AEGP_TransferRect)(PF_Quality quality, PF_ModeFlags mode_flags, PF_Field field,
                               const A_Rect* src_rect, const PF_EffectWorld* src,
                               const PF_CompositeMode* comp_mode,
                               PF_BlendingTables blending_tables, const PF_MaskWorld* mask,
                               A_long dest_x, A_long dest_y, PF_EffectWorld* dst);
};

template <>
struct SuiteTraits<AEGP_CompositeSuite4> {
    static constexpr const char* name = "AEGP Composite Suite";
    static constexpr int32_t version = 4;
};
