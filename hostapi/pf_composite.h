#pragma once
// How the host composites one image buffer onto another.
#include "hostapi/types.h"

using PF_Quality = A_long;
constexpr PF_Quality PF_Quality_LO = 0;
constexpr PF_Quality PF_Quality_HI = 1;

// How the source's alpha is to be read.
using PF_ModeFlags = A_long;
constexpr PF_ModeFlags PF_MF_Alpha_PREMUL = 0;
constexpr PF_ModeFlags PF_MF_Alpha_STRAIGHT = 1;

using PF_Field = A_long;
constexpr PF_Field PF_Field_FRAME = 0;

using PF_TransferMode = A_long;
constexpr PF_TransferMode PF_Xfer_IN_FRONT = 1;  // the source over the destination

struct PF_CompositeMode {
    PF_TransferMode xfer;
    A_long rand_seed;  // for the dissolving modes
    A_u_char opacity;  // 0 to 255
    A_Boolean rgb_only;
};

using PF_BlendingTables = struct PF_BlendingTablesOpaque*;
using PF_MaskWorld = struct PF_MaskWorldOpaque;
