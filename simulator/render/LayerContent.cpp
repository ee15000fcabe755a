/*
 * Resolves what a layer shows into a tree that can be sampled at any point. Content is a solid
 * color, a decoded footage image, or a composition. A composition keeps its drawn, active layers
 * as children, each with its inverse 2D transform and opacity. Sampling a composition maps the
 * point into each child's space and stacks the children with over, nesting precompositions down to
 * a fixed depth.
 */
#include "simulator/render/LayerContent.h"

#include <algorithm>
#include <cmath>

#include "simulator/project/LayerEvaluation.h"
#include "simulator/project/LayerInstances.h"

namespace sim {

namespace {

// A composition nested this deep keeps its size but no children. It samples transparent, so a
// composition that contains itself stops instead of recursing without end.
constexpr int kMaxFlatDepth = 32;

// The 2D part of a layer-to-world transform, inverted: world (x, y) to layer (u, v) as
// u = a x + b y + c, v = d x + e y + f. False when it has no inverse.
bool invert2d(const Matrix& m, std::array<double, 6>& out) {
    // Only rows 0, 1 and 3 are read, with the translation in row 3, and z is dropped. Example: a
    // scale of 2 with an offset of (10, 0) gives det 4 and u = 0.5x - 5.
    const double a = m.m[0][0], b = m.m[1][0], c = m.m[3][0];
    const double d = m.m[0][1], e = m.m[1][1], f = m.m[3][1];
    const double det = a * e - b * d;
    // A layer scaled to zero on an axis has no inverse, and the caller skips it.
    if (std::abs(det) < 1e-12) return false;
    out = {e / det, -b / det, (b * f - c * e) / det, -d / det, a / det, (c * d - a * f) / det};
    return true;
}

}  // namespace

// A layer with no source item leaves the content empty, and it samples transparent everywhere.
LayerContent::LayerContent(const LoadedProject& project, const Layer& layer, double contentSeconds) {
    const Item* source = project.sourceOf(layer);
    if (source == nullptr) return;
    width_ = source->width;
    height_ = source->height;
    switch (source->type) {
        case ItemType::Solid:
            kind_ = Kind::Solid;
            solid_ = {static_cast<float>(source->color[0]), static_cast<float>(source->color[1]),
                      static_cast<float>(source->color[2]), static_cast<float>(source->color[3])};
            break;
        case ItemType::Footage:
            kind_ = Kind::Footage;
            image_ = &project.footage(*source);
            break;
        // A precomposition is flattened from depth 0 at the layer's content time.
        case ItemType::Comp:
            *this = LayerContent(project, source->comp, contentSeconds, 0);
            break;
    }
}

LayerContent::LayerContent(const LoadedProject& project, const Composition& comp, double t, int depth) {
    const Item& item = project.itemOf(comp);
    kind_ = Kind::Comp;
    width_ = item.width;
    height_ = item.height;
    // At the depth limit the size is set but no children are added.
    if (depth >= kMaxFlatDepth) return;
    // Layers are walked from last to first, and each goes over the ones already stacked. This puts
    // the first layer in the list on top.
    for (auto it = comp.layers.rbegin(); it != comp.layers.rend(); ++it) {
        const Layer& layer = *it;
        if (!isDrawnLayer(layer) || !videoActive(layer, t)) continue;
        Child child{};
        if (!invert2d(layerToWorld(project, layer, t), child.inverse)) continue;
        // Opacity is a percentage clamped into 0..1, so 150 becomes 1 and -20 becomes 0.
        child.opacity = std::clamp(layer.opacity.at(t)[0] / 100.0, 0.0, 1.0);
        const Item* source = project.sourceOf(layer);
        // The child is built at the time contentSeconds gives for the layer, which can differ from
        // t.
        const double inner = contentSeconds(layer, t);
        child.content = source != nullptr && source->type == ItemType::Comp
                            ? std::make_unique<LayerContent>(project, source->comp, inner, depth + 1)
                            : std::make_unique<LayerContent>(project, layer, inner);
        children_.push_back(std::move(child));
    }
}

Color LayerContent::at(double x, double y) const {
    // Points outside the content's own size are transparent, so a layer covers only its source
    // rectangle.
    if (kind_ == Kind::Empty || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    switch (kind_) {
        case Kind::Solid: return solid_;
        case Kind::Footage: {
            // Coordinates are truncated and clamped to the decoded image. Footage smaller than its
            // item repeats its last row or column.
            const int px = std::min(static_cast<int>(x), image_->width - 1);
            const int py = std::min(static_cast<int>(y), image_->height - 1);
            return image_->pixels[static_cast<size_t>(py) * image_->width + px];
        }
        default: break;
    }
    Color out;
    for (const Child& child : children_) {
        const auto& i = child.inverse;
        // The inverse carries the point into the child's space. The child's alpha is scaled by its
        // opacity before it goes over what lies below.
        Color c = child.content->at(i[0] * x + i[1] * y + i[2], i[3] * x + i[4] * y + i[5]);
        c.alpha *= static_cast<float>(child.opacity);
        out = over(c, out);
    }
    return out;
}

}  // namespace sim
