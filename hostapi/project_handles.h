#pragma once
// Handles to the objects of the host's project. The host owns them all; they stay valid
// while the project is unchanged, which it is for the length of a render call.
#include "hostapi/types.h"

using AEGP_ProjectH = struct AEGP_ProjectOpaque*;
using AEGP_ItemH = struct AEGP_ItemOpaque*;
using AEGP_CompH = struct AEGP_CompOpaque*;
using AEGP_LayerH = struct AEGP_LayerOpaque*;

// A layer's id, unique in its composition and kept for the layer's life; 0 is no layer.
using AEGP_LayerIDVal = A_u_long;

// An effect on a layer, made by the Effect suite; the caller disposes of it.
using AEGP_EffectRefH = struct AEGP_EffectRefOpaque*;

// A property stream (a layer's position, an effect's parameter, the effect itself); the
// caller disposes of every stream it is given.
using AEGP_StreamRefH = struct AEGP_StreamRefOpaque*;
