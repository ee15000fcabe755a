#pragma once
// A layer's own content as the host renders it for the renderer: a solid's colour, a
// footage item's pixels, or a precomposition's layers drawn flat (2D, each by its
// anchor, scale, rotation about z and position), in layer space.
#include <memory>
#include <vector>

#include "simulator/project/LoadedProject.h"
#include "simulator/images/Pixels.h"

namespace sim {

class LayerContent {
public:
    // The content of `layer` with its source at `contentSeconds` (the source's own time).
    LayerContent(const LoadedProject& project, const Layer& layer, double contentSeconds);
    // Of a composition at its own time.
    LayerContent(const LoadedProject& project, const Composition& comp, double seconds, int depth);

    // Straight colour at a point of layer space; transparent outside the content.
    Color at(double x, double y) const;

private:
    enum class Kind { Empty, Solid, Footage, Comp };
    struct Child {
        std::array<double, 6> inverse;  // comp point to the child's layer space
        double opacity;
        std::unique_ptr<LayerContent> content;
    };

    Kind kind_ = Kind::Empty;
    int width_ = 0;
    int height_ = 0;
    Color solid_;
    const Image* image_ = nullptr;
    std::vector<Child> children_;  // the bottom layer first
};

}  // namespace sim
