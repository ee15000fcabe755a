#pragma once
// The suites one render call works with, acquired through the basic suite of its in-data
// and released when the call ends.
#include "host/SuiteHolder.h"
#include "hostapi/camera_suite.h"
#include "hostapi/canvas_suite.h"
#include "hostapi/comp_suite.h"
#include "hostapi/item_suite.h"
#include "hostapi/layer_suite.h"
#include "hostapi/stream_suite.h"
#include "hostapi/world_suite.h"

namespace qf {

struct RenderCallSuites {
    explicit RenderCallSuites(SPBasicSuite* basic)
        : canvas(basic), worlds(basic), comps(basic), items(basic), layers(basic), streams(basic), cameras(basic) {}

    SuiteHolder<AEGP_CanvasSuite14> canvas;
    SuiteHolder<AEGP_WorldSuite3> worlds;
    SuiteHolder<AEGP_CompSuite26> comps;
    SuiteHolder<AEGP_ItemSuite14> items;
    SuiteHolder<AEGP_LayerSuite15> layers;
    SuiteHolder<AEGP_StreamSuite11> streams;
    SuiteHolder<AEGP_CameraSuite2> cameras;
};

}  // namespace qf
