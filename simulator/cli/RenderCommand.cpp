#include "RenderCommand.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "simulator/facade/Simulator.h"
#include "simulator/common/TextEncoding.h"
#include "simulator/images/ImageFile.h"

namespace sim {

namespace {

// What the user would be told of a failed frame: the messages the renderer showed in the
// call that failed, or else that call's error code.
void reportFailure(const RenderOutcome& outcome, const std::vector<RendererMessage>& messages, std::ostream& out) {
    bool shown = false;
    for (const RendererMessage& message : messages) {
        if (message.caller != outcome.failedCall) continue;
        out << "the renderer showed: " << message.message << "\n";
        shown = true;
    }
    if (shown) return;
    out << "the frame failed with error " << (outcome.setup != A_Err_NONE ? outcome.setup : outcome.result);
    if (outcome.failedCall != outcome.caller) out << " in " << outcome.failedCall;
    out << "\n";
}

}  // namespace

int renderCommand(const std::vector<std::wstring>& arguments, std::ostream& out) {
    if (arguments.size() < 2 || arguments.size() > 4) {
        out << "usage: qfsim render SCENE PNG [COMP [SECONDS]]\n";
        return 2;
    }
    const std::filesystem::path scene(arguments[0]);
    const std::filesystem::path png = std::filesystem::absolute(arguments[1]);
    RenderRequest request;
    if (arguments.size() > 2) request.comp = utf8Of(arguments[2]);
    const double seconds = arguments.size() > 3 ? std::stod(arguments[3]) : 0.0;
    request.time = {static_cast<A_long>(std::llround(seconds * 1000)), 1000};

    Simulator simulator;
    simulator.load();
    const A_Err started = simulator.startUp();
    if (started != A_Err_NONE) {
        out << "the module did not start: error " << started << "\n";
        return 1;
    }
    simulator.loadScene(scene);
    const RenderOutcome outcome = simulator.render(request);
    simulator.closeProject();
    int status = 0;
    if (outcome.setup != A_Err_NONE || outcome.result != A_Err_NONE) {
        reportFailure(outcome, simulator.renderer().messages(), out);
        status = 1;
    } else {
        writePngFile(png, outcome.destination);
        out << "rendered " << outcome.destination.width << "x" << outcome.destination.height << " from "
            << outcome.layerContexts << " layer contexts into " << utf8Of(png.native()) << "\n";
    }
    for (const std::string& problem : simulator.hygieneProblems()) {
        out << "FAULT: " << problem << "\n";
        status = 1;
    }
    return status;
}

}  // namespace sim
