#pragma once
// The phases of one frame's render call, told apart by the calls the module made to the
// host, as a host sees them. The module's renderer evaluates the frame (the composition,
// then each layer context into parts), draws it, then copies it out through a world of its
// own: so the output begins with the render entry's last `AEGP_New`, and the frame pass
// begins when the last host call before it that is not a progress report ended.
#include "simulator/core/AnsweringTime.h"
#include "simulator/core/CallJournal.h"
#include "simulator/render/RendererHost.h"

namespace sim {

struct FramePhases {
    double moduleMs = 0;  // the render entry up to the frame pass: the module's evaluation
    double hostMs = 0;    // the host's answering within it
    double passMs = 0;    // the frame pass
    double outputMs = 0;  // the read-back and the copy into the host's world
    double totalMs = 0;   // the host's whole render call
};

// The phases of the render call the journal holds the calls of.
FramePhases framePhases(const RenderTimes& times, const CallJournal& calls, const AnsweringTime& answering);

}  // namespace sim
