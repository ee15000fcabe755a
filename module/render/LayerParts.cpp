/*
 * Walks the host's layer contexts for one render call and turns each drawable one into parts on
 * the frame. appendLayerParts reserves room and runs a single LayerContextStep over every context
 * index in order. The step keeps per-frame caches, namely layer sizes, object controls by layer
 * and time, the shared plane mesh and assets, so repeated instances of a layer ask the host only
 * once. Each run fetches its context and skips it when inactive, of an undrawn role, matched to a
 * non-drawable candidate, or transparent. It then builds either an artwork plane from a
 * host-rendered texture or an object's parts, and passes each part through the clone colour chain.
 * Failing host calls surface as exceptions through throwIfAeError.
 */
#include "render/LayerParts.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "host/AEError.h"
#include "host/HostLog.h"
#include "host/HostStrings.h"
#include "host/ModuleGlobals.h"
#include "render/ArtworkCapture.h"
#include "render/ArtworkTextureScale.h"
#include "render/FrameAssets.h"
#include "host/HostMatrix.h"
#include "render/ObjectLayerParts.h"
#include "render/PrimitiveMeshes.h"
#include "scene/TimeKeys.h"

namespace qf {

namespace {

// Contexts whose layer and texture the log describes, at the start of a frame.
constexpr A_long loggedContexts = 16;
// Progress is reported on contexts 0, 32, 64 and so on.
constexpr A_long progressEvery = 32;

// Compared in turn rather than looked up in a tree: tested for every context of a frame.
constexpr std::array<std::string_view, 6> undrawnRoles{"field", "helper", "effector", "registry", "generator",
                                                       "dependency"};

// The role must equal one of the six names exactly, so an empty role is drawn.
bool isUndrawn(std::string_view role) {
    return std::find(undrawnRoles.begin(), undrawnRoles.end(), role) != undrawnRoles.end();
}

// A texture the host rendered for a layer context, given back to it on every way out.
class ScopedTexture {
public:
    // The canvas suite is held by reference and must outlive this object.
    ScopedTexture(const AEGP_CanvasSuite14& canvas, PR_RenderContextH call, AEGP_RenderLayerContextH context)
        : canvas_(canvas), call_(call), context_(context) {}
    // The result of the dispose is ignored here, so an early return or exception still hands the
    // texture back without throwing from a destructor.
    ~ScopedTexture() {
        if (world_ != nullptr) canvas_.AEGP_DisposeTexture(call_, context_, world_);
    }
    ScopedTexture(const ScopedTexture&) = delete;
    ScopedTexture& operator=(const ScopedTexture&) = delete;

    // The host writes the texture handle through this pointer, and whatever it writes is disposed
    // later.
    AEGP_WorldH* out() { return &world_; }
    AEGP_WorldH get() const { return world_; }
    // Gives the texture back now; a failure to do so throws.
    void dispose() {
        // world_ is cleared before the call, so the destructor does not dispose a second time even
        // when this call fails and throws.
        AEGP_WorldH world = std::exchange(world_, nullptr);
        throwIfAeError(canvas_.AEGP_DisposeTexture(call_, context_, world));
    }

private:
    const AEGP_CanvasSuite14& canvas_;
    PR_RenderContextH call_;
    AEGP_RenderLayerContextH context_;
    AEGP_WorldH world_ = nullptr;
};

// The unit plane over the texture's pixels, which the host's matrix maps into layer space.
Matrix4 artworkPlaneTransform(const Image& image, const A_Matrix3& textureToLayer, const Matrix4& layerToWorld) {
    // The size matrix is applied first, then the half-size shift. Plane coordinates -0.5 and 0.5
    // therefore land on 0 and w, so a 200 × 100 texture spans x from 0 to 200 before the host's
    // matrix and the layer-to-world matrix follow.
    const auto w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    Matrix4 size;
    size[0] = w;
    size[5] = h;
    Matrix4 offset;
    offset[12] = w * 0.5f;
    offset[13] = h * 0.5f;
    return size * offset * matrixFromHost(textureToLayer) * layerToWorld;
}

std::string textureLogLine(const Image& image, const A_Matrix3& matrix) {
    std::ostringstream line;
    // All nine matrix values are written row by row, each followed by a comma.
    line << "texture=" << image.width << "," << image.height << " matrix=";
    for (const auto& row : matrix.mat) {
        for (const double value : row) line << value << ",";
    }
    return line.str();
}

class LayerContextStep {
public:
    LayerContextStep(const FrameContexts& contexts, Hierarchy& hierarchy, CloneColorEvaluator& colors,
                     RenderFrame& frame)
        : contexts_(contexts), canvas_(*contexts.suites.canvas.get()), hierarchy_(hierarchy), colors_(colors),
          frame_(frame) {}

    void run(A_long n);

private:
    // The 100 × 100 default stands when the layer has no source item.
    struct LayerSize {
        A_long width = 100;
        A_long height = 100;
    };
    struct LayerFacts {
        std::string name;
        std::string sourceName;
        A_long width = 100;
        A_long height = 100;
    };

    const HierarchyCandidate* matchContext(AEGP_LayerH topLayer, AEGP_LayerH layer, const Matrix4& world);
    // The names are asked for only when the log will show them.
    LayerFacts layerFacts(AEGP_LayerH layer, bool withNames);
    // The size of the layer's source, asked once a frame: every instance of a layer shares it.
    const LayerSize& layerSize(AEGP_LayerH layer);
    const ControlMap& objectControls(AEGP_LayerH layer);
    void appendArtwork(A_long n, const LayerFacts& facts, double opacity, const A_LegacyRect& bounds,
                       const Matrix4& world, const HierarchyCandidate* candidate);
    void appendObject(AEGP_LayerH layer, const ObjectData& record, const LayerFacts& facts, double opacity,
                      const Matrix4& world, const HierarchyCandidate* candidate);
    void append(ModelPart part, const HierarchyCandidate* candidate) {
        applyCloneChain(colors_, part, candidate);
        frame_.objects.push_back(std::move(part));
    }

    const FrameContexts& contexts_;
    const AEGP_CanvasSuite14& canvas_;
    Hierarchy& hierarchy_;
    CloneColorEvaluator& colors_;
    RenderFrame& frame_;
    // The context is set by run for each index. ScopedTexture and objectControls read it, so they
    // are valid only within the run that fetched it.
    AEGP_RenderLayerContextH context_ = nullptr;
    // The key pairs a layer with its layer time rounded to microseconds, so instances at the same
    // time share one read.
    std::map<std::pair<AEGP_LayerH, int64_t>, ControlMap> controlsCache_;
    std::unordered_map<AEGP_LayerH, LayerSize> sizes_;
    std::shared_ptr<const Mesh> plane_;
    FrameAssets assets_;
};

void LayerContextStep::run(A_long n) {
    const PR_RenderContextH call = contexts_.renderContext;
    const A_Time& time = contexts_.time;
    // A failing progress report, like any host call here, throws and ends the whole frame.
    if (n % progressEvery == 0) throwIfAeError(canvas_.AEGP_ReportArtisanProgress(call, n, contexts_.count));
    throwIfAeError(canvas_.AEGP_GetNthLayerContextToRender(call, n, &context_));
    AEGP_LayerH layer = nullptr;
    throwIfAeError(canvas_.AEGP_GetLayerFromLayerContext(call, context_, &layer));
    A_Boolean active = 0;
    throwIfAeError(canvas_.AEGP_IsRenderLayerActive(call, context_, &time, &active));
    if (!active) return;
    const ObjectData& record = hierarchy_.objectData(layer);
    const std::string& role = recordValue(record, "role");
    if (isUndrawn(role)) return;

    A_Matrix4 hostWorld{};
    throwIfAeError(canvas_.AEGP_GetRenderLayerToWorldXform(call, context_, &time, &hostWorld));
    const Matrix4 world = matrixFromHost(hostWorld);
    AEGP_LayerH topLayer = nullptr;
    throwIfAeError(canvas_.AEGP_GetTopLayerFromLayerContext(call, context_, &topLayer));
    // Matching uses the top layer, the layer and its world transform together.
    const HierarchyCandidate* candidate = hierarchy_.matchCandidate(topLayer, layer, world);
    if (candidate != nullptr && !candidate->drawable) return;
    // A managed hierarchy that cannot be matched is an error. An unmanaged one is drawn anyway,
    // with a null candidate passed to the clone chain.
    if (candidate == nullptr) {
        hostLog("Context mismatch at " + std::to_string(time.value) + "/" + std::to_string(time.scale) +
                hierarchy_.describeMismatch(topLayer, layer, world));
        if (hierarchy_.objectData(topLayer).count("role") != 0) {
            throw std::runtime_error("A managed hierarchy could not be matched to AE's collapsed render context");
        }
        hostLog("unmatched unmanaged hierarchy context");
    }

    // Names are fetched only for the first 16 contexts, the ones that are logged.
    const LayerFacts facts = layerFacts(layer, n < loggedContexts);
    double opacity = 1.0;
    throwIfAeError(canvas_.AEGP_GetRenderOpacity(call, context_, &time, &opacity));
    // Written as !(opacity > 0), so a NaN opacity is skipped as well as zero.
    if (!(opacity > 0)) return;
    A_LegacyRect bounds{};
    throwIfAeError(canvas_.AEGP_GetRenderLayerBounds(call, context_, &time, &bounds));
    if (n < loggedContexts) {
        hostLog("layer=" + facts.name + " source=" + facts.sourceName + " size=" + std::to_string(facts.width) + "," +
                std::to_string(facts.height) + " opacity=" + std::to_string(opacity) +
                " bounds=" + std::to_string(bounds.left) + "," + std::to_string(bounds.top) + "," +
                std::to_string(bounds.right) + "," + std::to_string(bounds.bottom));
    }
    if (role == "clone" && !recordValue(record, "variant").empty()) {
        throw std::runtime_error(
            "AE flattened a source variant. Enable Collapse Transformations and remove effects from its "
            "composition carrier.");
    }
    // Every role other than "object" and the undrawn ones, including an empty role and a clone
    // without a variant, is drawn as artwork.
    if (role == "object") {
        appendObject(layer, record, facts, opacity, world, candidate);
    } else {
        appendArtwork(n, facts, opacity, bounds, world, candidate);
    }
}

LayerContextStep::LayerFacts LayerContextStep::layerFacts(AEGP_LayerH layer, bool withNames) {
    LayerFacts facts;
    if (withNames) {
        AEGP_MemHandle name = nullptr, sourceName = nullptr;
        throwIfAeError(contexts_.suites.layers->AEGP_GetLayerName(pluginId, layer, &name, &sourceName));
        std::tie(facts.name, facts.sourceName) = utf16MemHandlesToUtf8(name, sourceName);
        if (facts.name.empty()) facts.name = facts.sourceName;
    }
    const LayerSize& size = layerSize(layer);
    facts.width = size.width;
    facts.height = size.height;
    return facts;
}

const LayerContextStep::LayerSize& LayerContextStep::layerSize(AEGP_LayerH layer) {
    if (const auto found = sizes_.find(layer); found != sizes_.end()) return found->second;
    LayerSize size;
    AEGP_ItemH item = nullptr;
    throwIfAeError(contexts_.suites.layers->AEGP_GetLayerSourceItem(layer, &item));
    // A null item leaves the 100 × 100 default.
    if (item != nullptr) throwIfAeError(contexts_.suites.items->AEGP_GetItemDimensions(item, &size.width, &size.height));
    // References into an unordered_map survive rehashing, so the returned reference stays valid
    // for the step's lifetime.
    return sizes_.emplace(layer, size).first->second;
}

void LayerContextStep::appendArtwork(A_long n, const LayerFacts& facts, double opacity, const A_LegacyRect& bounds,
                                     const Matrix4& world, const HierarchyCandidate* candidate) {
    ModelPart part;
    // The colour is white, so only alpha carries the layer's opacity.
    part.color = {1, 1, 1, static_cast<float>(opacity)};
    // Every artwork context shares the one plane: looked up once a frame, not once a context.
    if (!plane_) plane_ = primitiveMesh("plane", 24, 12);
    part.mesh = plane_;

    const ArtworkView view{world * frame_.view, static_cast<double>(facts.width), static_cast<double>(facts.height),
                           bounds, static_cast<double>(frame_.width), frame_.zoom, frame_.compWidth};
    const ArtworkTextureScale scale = artworkTextureScale(view);
    if (scale.budgetReached) hostLog("Source artwork reached the 16-megapixel texture budget");

    A_FloatPoint suggested{scale.x, scale.y};
    A_Matrix3 textureToLayer{};
    // The guard exists before the render call, so a texture the host hands back is disposed on
    // every exit after it.
    ScopedTexture texture(canvas_, contexts_.renderContext, context_);
    throwIfAeError(canvas_.AEGP_RenderTexture(contexts_.renderContext, context_, AEGP_RenderHints_NONE, &suggested,
                                              nullptr, &textureToLayer, texture.out()));
    // No texture means the context adds no part.
    if (texture.get() == nullptr) return;
    const std::shared_ptr<const Image> image = imageFromWorld(*contexts_.suites.worlds.get(), texture.get());
    // The texture is given back as soon as the image is made, and a failed return throws here
    // rather than being ignored.
    texture.dispose();
    // An empty capture has nothing to show, and its plane would have no inverse.
    if (image->width == 0 || image->height == 0) return;
    if (n < loggedContexts) hostLog(textureLogLine(*image, textureToLayer));

    part.texture = image;
    part.transform = artworkPlaneTransform(*image, textureToLayer, world);
    // The artwork plane is marked unlit and as artwork.
    part.unlit = 1.0f;
    part.artwork = 1;
    append(std::move(part), candidate);
}

// An object's controls at its layer time, read once per layer and time in a frame: every
// clone showing the object shares them.
const ControlMap& LayerContextStep::objectControls(AEGP_LayerH layer) {
    // The time starts as 0/1 so it has a valid scale before the host fills it.
    A_Time layerTime{0, 1};
    throwIfAeError(canvas_.AEGP_MapCompToLayerTime(contexts_.renderContext, context_, &contexts_.time, &layerTime));
    const auto key = std::make_pair(layer, roundedMicroseconds(layerTime));
    auto found = controlsCache_.find(key);
    if (found == controlsCache_.end()) {
        // Only a missing key triggers a control read, so each layer and time is read once per
        // frame.
        found = controlsCache_.emplace(key, readLayerControls(layer, &layerTime, nullptr)).first;
    }
    return found->second;
}

void LayerContextStep::appendObject(AEGP_LayerH layer, const ObjectData& record, const LayerFacts& facts,
                                    double opacity, const Matrix4& world, const HierarchyCandidate* candidate) {
    const ObjectLayer object{record, objectControls(layer), static_cast<double>(facts.width),
                             static_cast<double>(facts.height), opacity, world};
    // Recording the first index lets the clone chain reach only the parts this object appended,
    // however many that is.
    const size_t first = frame_.objects.size();
    appendObjectLayerParts(object, assets_, frame_.objects);
    for (size_t i = first; i < frame_.objects.size(); ++i) applyCloneChain(colors_, frame_.objects[i], candidate);
}

}  // namespace

void appendLayerParts(const FrameContexts& contexts, Hierarchy& hierarchy, CloneColorEvaluator& colors,
                      RenderFrame& frame) {
    // A context gives at most one part except a model's, so the frame's parts are reserved
    // once rather than regrown (and moved) while thousands of contexts are appended.
    frame.objects.reserve(frame.objects.size() + static_cast<size_t>(std::max<A_long>(contexts.count, 0)));
    // A single step lives for the whole frame, so its caches span every context.
    LayerContextStep step(contexts, hierarchy, colors, frame);
    for (A_long n = 0; n < contexts.count; ++n) step.run(n);
}

}  // namespace qf
