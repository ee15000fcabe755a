/*
 * Draws one composition frame for the host's artisan render call. renderComposition reads the
 * destination buffer, render time, composition size, pixel aspect, camera, lights and generator
 * switches, and adds layer parts into one RenderFrame. It passes that frame to renderScene, logs
 * the draw and copies the float pixels into the destination. render is the host entry and turns
 * every exception into an error code. The frame must hold the composition size before setCamera
 * runs, because the default camera is placed from it.
 */
#include "render/FrameRender.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "host/AEError.h"
#include "host/HostLog.h"
#include "host/ModuleGlobals.h"
#include "render/CompositionLights.h"
#include "render/FrameOutput.h"
#include "render/FramePass.h"
#include "render/FrameProgress.h"
#include "host/HostMatrix.h"
#include "render/LayerParts.h"
#include "host/LayerStreamValue.h"
#include "scene/ControlConversions.h"

namespace qf {

namespace {

// The frame's view and zoom: the composition's active camera, or the default camera on the
// composition's axis at its default distance.
void setCamera(const RenderCallSuites& suites, PR_RenderContextH call, AEGP_CompH comp, const A_Time& time,
               RenderFrame& frame) {
    AEGP_LayerH camera = nullptr;
    throwIfAeError(suites.cameras->AEGP_GetCamera(call, &time, &camera));
    if (camera != nullptr) {
        A_Matrix4 toWorld{};
        throwIfAeError(suites.layers->AEGP_GetLayerToWorldXform(camera, &time, &toWorld));
        // The view is the inverse of the camera layer's layer-to-world transform, so it carries
        // world points into camera space.
        frame.view = invertTransform(matrixFromHost(toWorld));
        // The zoom comes from the camera's zoom stream at the render time.
        frame.zoom = static_cast<float>(layerStreamValue(*suites.streams.get(), camera, AEGP_LayerStream_ZOOM, time).one_d);
        return;
    }
    A_FpLong distance = 0;
    // With no active camera the host still gives a default distance, and it serves as both the
    // zoom and the depth of the image plane.
    throwIfAeError(suites.cameras->AEGP_GetDefaultCameraDistanceToImagePlane(comp, &distance));
    frame.zoom = static_cast<float>(distance);
    frame.view = Matrix4::identity();
    // Entries 12 to 14 move the composition's centre to the origin and push it back by the
    // distance; a 1920 x 1080 composition gives -960 and -540.
    frame.view[12] = -frame.compWidth * 0.5f;
    frame.view[13] = -frame.compHeight * 0.5f;
    frame.view[14] = static_cast<float>(distance);
}

// "QF Quality" raises the frame's quality and "QF Software" asks for the software driver,
// from any generator of the frame; QUILLFORM_WARP asks for it whatever its value.
bool readGeneratorSwitches(const RenderCallSuites& suites, const Hierarchy& hierarchy, RenderFrame& frame) {
    // With a null buffer and size 0, the call returns a nonzero buffer size when the variable
    // exists and 0 when it does not, so any value asks for WARP.
    bool useWarp = GetEnvironmentVariableW(L"QUILLFORM_WARP", nullptr, 0) != 0;
    for (const LayerTimeRecord& generator : hierarchy.generators()) {
        A_Time layerTime{0, 1};
        // Generator records carry composition time, and their controls are read at the layer's own
        // time.
        throwIfAeError(suites.layers->AEGP_ConvertCompToLayerTime(generator.layer, &generator.time, &layerTime));
        const ControlMap controls = readLayerControls(generator.layer, &layerTime, nullptr);
        if (const auto quality = controls.find("QF Quality"); quality != controls.end()) {
            // Quality is only ever raised, so the highest value among all generators wins.
            frame.quality = std::max(frame.quality, integerControl(quality->second.v[0]));
        }
        // Once WARP is asked for, later generators cannot turn it off; any generator whose switch
        // is above 0.5 turns it on.
        if (const auto software = controls.find("QF Software"); software != controls.end() && !useWarp) {
            useWarp = software->second.v[0] > 0.5f;
        }
    }
    return useWarp;
}

void renderComposition(const PR_InData& in, PR_RenderContextH call) {
    const auto start = std::chrono::steady_clock::now();
    const RenderCallSuites suites(in.pica_basicP);
    AEGP_CompH comp = nullptr;
    throwIfAeError(suites.canvas->AEGP_GetCompToRender(call, &comp));
    Destination destination;
    throwIfAeError(suites.canvas->AEGP_GetCompDestinationBuffer(call, comp, &destination.world));
    A_long width = 0, height = 0;
    throwIfAeError(suites.worlds->AEGP_GetSize(destination.world, &width, &height));
    A_u_long rowBytes = 0;
    throwIfAeError(suites.worlds->AEGP_GetRowBytes(destination.world, &rowBytes));
    throwIfAeError(suites.worlds->AEGP_GetType(destination.world, &destination.type));
    // A buffer without pixels is refused by the frame pass as it is.
    destination.width = static_cast<uint32_t>(std::max<A_long>(width, 0));
    destination.height = static_cast<uint32_t>(std::max<A_long>(height, 0));
    A_long contextCount = 0;
    throwIfAeError(suites.canvas->AEGP_GetNumLayersToRender(call, &contextCount));

    // These defaults stand only until the host fills them in.
    A_Time time{0, 1}, step{1, 24};
    throwIfAeError(suites.canvas->AEGP_GetCompRenderTime(call, &time, &step));
    AEGP_ItemH item = nullptr;
    throwIfAeError(suites.comps->AEGP_GetItemFromComp(comp, &item));
    A_long compWidth = 0, compHeight = 0;
    throwIfAeError(suites.items->AEGP_GetItemDimensions(item, &compWidth, &compHeight));
    RenderFrame frame;
    frame.width = destination.width;
    frame.height = destination.height;
    frame.compWidth = static_cast<float>(compWidth);
    frame.compHeight = static_cast<float>(compHeight);
    A_Ratio pixelAspect{1, 1};
    throwIfAeError(suites.items->AEGP_GetItemPixelAspectRatio(item, &pixelAspect));
    // A zero denominator keeps the frame's own default aspect; 10/11 would give about 0.909.
    if (pixelAspect.den != 0) frame.pixelAspect = static_cast<float>(pixelAspect.num) / static_cast<float>(pixelAspect.den);
    setCamera(suites, call, comp, time, frame);

    Hierarchy hierarchy(comp, time);
    CloneColorEvaluator colors(hierarchy);
    readCompositionLights(comp, time, frame);
    // The callback holds suites.canvas by reference. That is valid because suites lives until this
    // function returns, after renderScene.
    frame.progress = frameProgressCallback(suites.canvas, call);
    const bool useWarp = readGeneratorSwitches(suites, hierarchy, frame);
    appendLayerParts({suites, call, time, contextCount}, hierarchy, colors, frame);

    RenderStats stats;
    // stats.usedWarp says which driver drew the frame, since a failed hardware attempt can be
    // redrawn on WARP.
    const std::vector<float> pixels = renderScene(frame, useWarp, &stats);
    hostLog("mesh render " + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
            " layers=" + std::to_string(contextCount) + " meshes=" + std::to_string(frame.objects.size()) +
            " batches=" + std::to_string(stats.drawItems) + " shadowFaces=" + std::to_string(stats.shadowFaces) +
            " samples=" + std::to_string(stats.samples) + " " + rendererName(stats.usedWarp != 0));
    // The pixels are premultiplied float RGBA with row 0 first, and copyToDestination converts
    // them to the destination's type.
    copyToDestination(suites, in.pica_basicP, destination, pixels);

    const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    hostLog("frame complete ms=" + std::to_string(elapsed) + " width=" + std::to_string(frame.width) +
            " height=" + std::to_string(frame.height) + " objects=" + std::to_string(frame.objects.size()));
}

}  // namespace

A_Err render(const PR_InData* inData, PR_GlobalContextH, PR_InstanceContextH, PR_RenderContextH renderContext,
             PR_GlobalDataH, PR_InstanceDataH, PR_RenderDataH) {
    // AEError is caught first, so the host's own code (a cancel included) goes back unchanged.
    try {
        renderComposition(*inData, renderContext);
        return A_Err_NONE;
    } catch (const AEError& e) {
        hostLog(e.what());
        return e.code();
    } catch (const std::exception& e) {
        hostLog(e.what());
        // The message is shown only outside QA mode, and only when the host supplies msg_func.
        if (qaFolder.empty() && inData->msg_func != nullptr) inData->msg_func(1, e.what());
        return 1;
    } catch (...) {
        // An exception of unknown type gives 1 and no log line, since it has no message.
        return 1;
    }
}

}  // namespace qf
