#pragma once
// A project as the host holds it while answering the module: checked, indexed and never
// changed, so any number of render threads may read it at once. The host's handles to
// items, compositions and layers are the addresses of the objects inside it.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "hostapi/project_handles.h"
#include "simulator/project/Project.h"
#include "simulator/images/Pixels.h"

namespace sim {

class LoadedProject {
public:
    // Checks names, ids, parents and nesting, decodes the footage files (relative ones are
    // found in `footageFolder`), makes cameras and lights 3D layers and places layers given no anchor point (the centre of their
    // source) or position (the centre of their composition; a camera stands back from it by
    // its zoom). Throws std::runtime_error for a project the host could not hold.
    explicit LoadedProject(Project project, const std::filesystem::path& footageFolder = {});

    const Project& data() const { return project_; }

    // Handle lookups; null for a handle of another kind or of no object.
    const Item* item(AEGP_ItemH handle) const;
    const Composition* comp(AEGP_CompH handle) const;
    const Layer* layer(AEGP_LayerH handle) const;

    static AEGP_ItemH handle(const Item& item);
    static AEGP_CompH handle(const Composition& comp);
    static AEGP_LayerH handle(const Layer& layer);

    const Item* itemNamed(const std::string& name) const;
    // The composition a render of `name` draws: the one so named, or the first one when the
    // name is empty. Throws std::invalid_argument when there is none.
    const Item& compToRender(const std::string& name) const;
    const Item& itemOf(const Composition& comp) const;
    const Composition& compOf(const Layer& layer) const;
    const Layer* layerById(const Composition& comp, uint32_t id) const;
    const Layer* parentOf(const Layer& layer) const;
    const Item* sourceOf(const Layer& layer) const;
    // The decoded pixels of a footage item.
    const Image& footage(const Item& item) const;

private:
    void index();
    void check() const;
    // The host's placement of a layer whose anchor point or position was not given.
    void placeByDefault();

    Project project_;
    std::unordered_map<const void*, const Item*> items_;
    std::unordered_map<const void*, const Composition*> comps_;
    std::unordered_map<const void*, const Layer*> layers_;
    std::unordered_map<const Composition*, const Item*> compItems_;
    std::unordered_map<const Layer*, const Composition*> layerComps_;
    // By composition, then id: a composition of thousands of layers answers in constant time.
    std::unordered_map<const Composition*, std::unordered_map<uint32_t, const Layer*>> layerIds_;
    std::unordered_map<std::string, const Item*> names_;
    std::unordered_map<const Item*, Image> footage_;
};

}  // namespace sim
