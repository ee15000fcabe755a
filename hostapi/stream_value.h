#pragma once
// The values of property streams, and which time a stream is read at.
#include "hostapi/project_handles.h"

using AEGP_StreamType = A_long;
constexpr AEGP_StreamType AEGP_StreamType_NO_DATA = 0;  // a group, a button: no value
constexpr AEGP_StreamType AEGP_StreamType_OneD = 1;
constexpr AEGP_StreamType AEGP_StreamType_TwoD = 2;
constexpr AEGP_StreamType AEGP_StreamType_TwoD_SPATIAL = 3;
constexpr AEGP_StreamType AEGP_StreamType_ThreeD = 4;
constexpr AEGP_StreamType AEGP_StreamType_ThreeD_SPATIAL = 5;
constexpr AEGP_StreamType AEGP_StreamType_COLOR = 6;
constexpr AEGP_StreamType AEGP_StreamType_MARKER = 7;
constexpr AEGP_StreamType AEGP_StreamType_LAYER_ID = 8;

// Whether a time is the layer's own or its composition's.
using AEGP_LTimeMode = A_long;
constexpr AEGP_LTimeMode AEGP_LTimeMode_LayerTime = 0;
constexpr AEGP_LTimeMode AEGP_LTimeMode_CompTime = 1;

// A layer's own streams.
using AEGP_LayerStream = A_long;
constexpr AEGP_LayerStream AEGP_LayerStream_ANCHORPOINT = 1;
constexpr AEGP_LayerStream AEGP_LayerStream_POSITION = 2;
constexpr AEGP_LayerStream AEGP_LayerStream_SCALE = 3;
constexpr AEGP_LayerStream AEGP_LayerStream_ROTATION = 4;  // about z, in degrees
constexpr AEGP_LayerStream AEGP_LayerStream_OPACITY = 5;   // percent
constexpr AEGP_LayerStream AEGP_LayerStream_TIME_REMAP = 6;  // seconds
constexpr AEGP_LayerStream AEGP_LayerStream_ORIENTATION = 7;
constexpr AEGP_LayerStream AEGP_LayerStream_ROTATE_X = 8;
constexpr AEGP_LayerStream AEGP_LayerStream_ROTATE_Y = 9;
constexpr AEGP_LayerStream AEGP_LayerStream_MARKER = 10;
constexpr AEGP_LayerStream AEGP_LayerStream_ZOOM = 11;  // a camera's, in pixels
// A light's streams.
constexpr AEGP_LayerStream AEGP_LayerStream_INTENSITY = 12;  // percent
constexpr AEGP_LayerStream AEGP_LayerStream_COLOR = 13;
constexpr AEGP_LayerStream AEGP_LayerStream_CONE_ANGLE = 14;    // degrees
constexpr AEGP_LayerStream AEGP_LayerStream_CONE_FEATHER = 15;  // percent
constexpr AEGP_LayerStream AEGP_LayerStream_SHADOW_DARKNESS = 16;  // percent
constexpr AEGP_LayerStream AEGP_LayerStream_CASTS_SHADOWS = 17;    // 0 or 1
constexpr AEGP_LayerStream AEGP_LayerStream_LIGHT_FALLOFF_TYPE = 18;  // 1 none, 2 smooth, 3 inverse square
constexpr AEGP_LayerStream AEGP_LayerStream_LIGHT_FALLOFF_DISTANCE = 19;  // pixels

// One marker, inside a marker stream's value; it goes with the value.
using AEGP_MarkerValP = struct AEGP_MarkerValOpaque*;

using AEGP_OneDVal = A_FpLong;

struct AEGP_TwoDVal {
    A_FpLong x;
    A_FpLong y;
};

struct AEGP_ThreeDVal {
    A_FpLong x;
    A_FpLong y;
    A_FpLong z;
};

// Channels 0 to 1, alpha first.
struct AEGP_ColorVal {
    A_FpLong alpha;
    A_FpLong red;
    A_FpLong green;
    A_FpLong blue;
};

// A value as its stream's type says.
union AEGP_StreamVal2 {
    AEGP_OneDVal one_d;
    AEGP_TwoDVal two_d;
    AEGP_ThreeDVal three_d;
    AEGP_ColorVal color;
    AEGP_MarkerValP markerP;
    AEGP_LayerIDVal layer_id;  // 0: no layer
};

// A value the host made for the caller, who gives it back with AEGP_DisposeStreamValue.
// `streamH` is the host's own reference to it; the caller leaves it alone.
struct AEGP_StreamValue2 {
    AEGP_StreamRefH streamH;
    AEGP_StreamVal2 val;
};
