/*
 * Reads one layer stream's value at a composition time through a single host call, into a
 * zero-initialised value, throwing AEError on a nonzero result.
 */
#include "host/LayerStreamValue.h"

#include "host/AEError.h"

namespace qf {

AEGP_StreamVal2 layerStreamValue(const AEGP_StreamSuite11& streams, AEGP_LayerH layer, AEGP_LayerStream stream,
                                 const A_Time& compTime) {
    AEGP_StreamVal2 value{};
    throwIfAeError(streams.AEGP_GetLayerStreamValue(layer, stream, AEGP_LTimeMode_CompTime, &compTime, false, &value,
                                                    nullptr));
    return value;
}

}  // namespace qf
