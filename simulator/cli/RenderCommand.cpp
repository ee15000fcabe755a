/*
 * Runs qfsim render. It parses the arguments, loads and starts the module in a Simulator, opens
 * the scene, then renders frames one after another in that same host. For each frame it writes a
 * PNG and prints its size, layer-context count and phase times, plus process memory for numbered
 * ranges. A failed frame stops the loop after the renderer's messages for the failing call are
 * printed. Once the module has started, the project is closed whatever happened, and every hygiene
 * problem is printed as a FAULT line that forces status 1.
 */
#include "RenderCommand.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "ProcessMemory.h"
#include "RenderArguments.h"
#include "simulator/common/TextEncoding.h"
#include "simulator/facade/Simulator.h"
#include "simulator/images/ImageFile.h"
#include "simulator/render/FramePhases.h"

namespace sim {

namespace {

// What the user would be told of a failed frame: the messages the renderer showed in the
// call that failed, or else that call's error code.
void reportFailure(const RenderOutcome& outcome, const std::vector<RendererMessage>& messages, std::ostream& out) {
    // Only messages raised during the failing call count; messages from other calls into the
    // module are skipped.
    bool shown = false;
    for (const RendererMessage& message : messages) {
        if (message.caller != outcome.failedCall) continue;
        out << "the renderer showed: " << message.message << "\n";
        shown = true;
    }
    if (shown) return;
    // A setup error takes precedence over the render result: setup 5 with result 0 prints 5.
    out << "the frame failed with error " << (outcome.setup != A_Err_NONE ? outcome.setup : outcome.result);
    // The failing call is named only when it is not the render call itself.
    if (outcome.failedCall != outcome.caller) out << " in " << outcome.failedCall;
    out << "\n";
}

// One line a script can read: "frame 3: module 41.2 ms (host 30.1 ms) | pass 2510.4 ms | ...".
void printTimes(int frame, const FramePhases& phases, std::ostream& out) {
    // snprintf truncates anything beyond 200 characters instead of overrunning the buffer.
    char line[200];
    std::snprintf(line, sizeof(line),
                  "frame %d: module %.1f ms (host %.1f ms) | pass %.1f ms | output %.1f ms | total %.1f ms\n", frame,
                  phases.moduleMs, phases.hostMs, phases.passMs, phases.outputMs, phases.totalMs);
    out << line;
}

// Over a range of frames, whether the process's memory levels off.
void printMemory(int frame, const ProcessMemory& memory, std::ostream& out) {
    char line[120];
    std::snprintf(line, sizeof(line), "memory after frame %d: working set %.1f MB, private %.1f MB\n", frame,
                  memory.workingSetMb, memory.privateMb);
    out << line;
}

constexpr const char* usage = "usage: qfsim render SCENE PNG [COMP [SECONDS]] [--frames N] [--depth 8|16|32]\n";

}  // namespace

int renderCommand(const std::vector<std::wstring>& arguments, std::ostream& out) {
    const std::optional<RenderArguments> parsed = parseRenderArguments(arguments);
    // A usage error returns 2 before anything is loaded.
    if (!parsed) {
        out << usage;
        return 2;
    }
    Simulator simulator;
    simulator.load();
    const A_Err started = simulator.startUp();
    // If start-up fails, it returns 1 without opening the scene or closing a project.
    if (started != A_Err_NONE) {
        out << "the module did not start: error " << started << "\n";
        return 1;
    }
    simulator.loadScene(parsed->scene);
    RenderRequest request;
    request.comp = parsed->comp;
    request.depth = parsed->depth;
    // Frame k at SECONDS + k frames of the composition, exactly.
    const long rate = simulator.host().project()->compToRender(parsed->comp).comp.wholeFrameRate();
    const std::optional<FrameClock> clock = frameClock(parsed->start, rate, parsed->frames);
    int status = 0;
    // With no clock, the command prints usage and the loop below never runs, but the project is
    // still closed and checked for hygiene problems.
    if (!clock) {
        out << usage;
        status = 2;
    }
    for (int frame = 0; clock && frame < parsed->frames; ++frame) {
        request.time = clock->at(frame);
        const RenderOutcome outcome = simulator.render(request);
        // Either a setup error or a render error stops the whole range; frames already written
        // stay on disk.
        if (outcome.setup != A_Err_NONE || outcome.result != A_Err_NONE) {
            reportFailure(outcome, simulator.renderer().messages(), out);
            status = 1;
            break;
        }
        // For frame 2 of "out.png" a numbered range writes "out-0002.png"; otherwise the single
        // frame goes to PNG itself.
        const std::filesystem::path png = parsed->numbered ? numberedFile(parsed->png, frame) : parsed->png;
        writePngFile(png, outcome.destination);
        out << "rendered " << outcome.destination.width << "x" << outcome.destination.height << " from "
            << outcome.layerContexts << " layer contexts into " << utf8Of(png.native()) << "\n";
        // Phase times combine the render's own timings with the host's call journal and its
        // answering time, which separates module work from host work.
        printTimes(frame, framePhases(outcome.times, simulator.host().calls, simulator.host().answering), out);
        if (parsed->numbered) printMemory(frame, processMemory(), out);
        // Flushing after each frame lets a script reading the output follow a long range as it
        // goes.
        out.flush();
    }
    // The project is closed before asking for hygiene problems, so they report what the module
    // left behind after the close.
    simulator.closeProject();
    for (const std::string& problem : simulator.hygieneProblems()) {
        out << "FAULT: " << problem << "\n";
        status = 1;
    }
    return status;
}

}  // namespace sim
