/*
 * Takes ownership of a parsed project, prepares it and indexes it so the simulated host can look
 * items, compositions and layers up by name, id or handle. The constructor's order matters: layers
 * are normalised, index builds the pointer maps, footage is decoded and fills missing item sizes,
 * check refuses inconsistent scenes, and placeByDefault fills absent anchors and positions. The
 * maps hold addresses of the project's items, comps and layers, so those vectors must not be
 * resized after indexing. Handles are these same addresses cast to the host's handle types.
 */
#include "simulator/project/LoadedProject.h"

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>

#include "simulator/project/SceneFile.h"
#include "simulator/images/ImageFile.h"

namespace sim {

namespace {

[[noreturn]] void refuse(const std::string& why) { throw std::runtime_error("scene: " + why); }

}  // namespace

LoadedProject::LoadedProject(Project project, const std::filesystem::path& footageFolder)
    : project_(std::move(project)) {
    for (Item& item : project_.items) {
        if (item.type != ItemType::Comp) continue;
        assignLayerIds(item.comp);
        for (Layer& layer : item.comp.layers) {
            // The stable sort keeps markers of equal time in their file order.
            std::stable_sort(layer.markers.begin(), layer.markers.end(),
                             [](const Marker& a, const Marker& b) { return a.time < b.time; });
            // The host has no 2D cameras or lights: they turn about every axis.
            if (layer.type == LayerType::Camera || layer.type == LayerType::Light) layer.threeD = true;
        }
    }
    index();
    for (Item& item : project_.items) {
        if (item.type != ItemType::Footage) continue;
        // The file name's bytes are taken as UTF-8; a relative path is resolved against the
        // footage folder, and a file that can't be decoded makes the constructor throw.
        const std::filesystem::path file(std::u8string(item.file.begin(), item.file.end()));
        Image image = decodeImageFile(file.is_absolute() ? file : footageFolder / file);
        // A zero size in the scene means the decoded image's size is used.
        if (item.width == 0) item.width = image.width;
        if (item.height == 0) item.height = image.height;
        footage_.emplace(&item, std::move(image));
    }
    // check needs the index for its parent lookups, and placeByDefault needs the sizes filled in
    // above and the sources that check has confirmed.
    check();
    placeByDefault();
}

void LoadedProject::placeByDefault() {
    for (Item& item : project_.items) {
        if (item.type != ItemType::Comp) continue;
        for (Layer& layer : item.comp.layers) {
            const Item* source = sourceOf(layer);
            if (!layer.anchor) {
                // The anchor defaults to the source's centre, e.g. (960, 540, 0) for a 1920 by
                // 1080 source, or to a default Property for a layer without a source.
                layer.anchor = source ? Property({source->width / 2.0, source->height / 2.0, 0}) : Property();
            }
            // A camera stands back from the centre by its zoom, looking at the image plane.
            const double z = layer.type == LayerType::Camera ? -layer.zoom.at(0)[0] : 0;
            // Defaults to the composition's centre; a camera with zoom 1000 in a 1920 by 1080 comp
            // sits at (960, 540, -1000). The zoom is read at time 0.
            if (!layer.position) layer.position = Property({item.width / 2.0, item.height / 2.0, z});
        }
    }
}

void LoadedProject::index() {
    for (const Item& item : project_.items) {
        if (item.name.empty()) refuse("an item without a name");
        // Names must be unique because layers refer to their sources by name.
        if (!names_.emplace(item.name, &item).second) refuse("two items named " + item.name);
        // Each map from a pointer to itself lets item(), comp() and layer() tell whether a handle
        // came from this project.
        items_.emplace(&item, &item);
        if (item.type != ItemType::Comp) continue;
        comps_.emplace(&item.comp, &item.comp);
        compItems_.emplace(&item.comp, &item);
        for (const Layer& layer : item.comp.layers) {
            layers_.emplace(&layer, &layer);
            layerComps_.emplace(&layer, &item.comp);
            // emplace keeps the first layer of a repeated id; check refuses such duplicates
            // afterwards.
            layerIds_[&item.comp].emplace(layer.id, &layer);
        }
    }
}

void LoadedProject::check() const {
    for (const Item& item : project_.items) {
        if (item.pixelAspect[0] <= 0 || item.pixelAspect[1] <= 0) {
            refuse(item.name + " has a pixel aspect that is not positive");
        }
        if (item.type != ItemType::Comp) continue;
        std::set<uint32_t> ids;
        for (const Layer& layer : item.comp.layers) {
            if (!ids.insert(layer.id).second) {
                refuse(item.name + " has two layers of id " + std::to_string(layer.id));
            }
            if (!layer.source.empty() && itemNamed(layer.source) == nullptr) {
                refuse("layer " + std::to_string(layer.id) + " of " + item.name +
                       " has no source item " + layer.source);
            }
            if (layer.parent != 0 && layerById(item.comp, layer.parent) == nullptr) {
                refuse("layer " + std::to_string(layer.id) + " of " + item.name +
                       " has no parent layer " + std::to_string(layer.parent));
            }
        }
        for (const Layer& layer : item.comp.layers) {
            int steps = 0;
            for (const Layer* up = parentOf(layer); up != nullptr; up = parentOf(*up)) {
                // A chain longer than the comp's layer count must revisit a layer: with 3 layers,
                // A parent of B and B parent of A keep the walk going past step 3.
                if (++steps > static_cast<int>(item.comp.layers.size())) {
                    refuse("the parents of layer " + std::to_string(layer.id) + " of " +
                           item.name + " form a loop");
                }
            }
        }
    }
    // A composition must not contain itself, however deep.
    std::set<const Item*> open;
    // `open` holds only the compositions on the current path and each is erased on return, so a
    // precomposition used in two places is accepted while one reached from itself is refused.
    std::function<void(const Item&)> visit = [&](const Item& item) {
        if (!open.insert(&item).second) refuse(item.name + " contains itself");
        for (const Layer& layer : item.comp.layers) {
            const Item* source = sourceOf(layer);
            if (source != nullptr && source->type == ItemType::Comp) visit(*source);
        }
        open.erase(&item);
    };
    for (const Item& item : project_.items) {
        if (item.type == ItemType::Comp) visit(item);
    }
}

const Item* LoadedProject::item(AEGP_ItemH handle) const {
    auto it = items_.find(handle);
    return it == items_.end() ? nullptr : it->second;
}

const Composition* LoadedProject::comp(AEGP_CompH handle) const {
    auto it = comps_.find(handle);
    return it == comps_.end() ? nullptr : it->second;
}

const Layer* LoadedProject::layer(AEGP_LayerH handle) const {
    auto it = layers_.find(handle);
    return it == layers_.end() ? nullptr : it->second;
}

AEGP_ItemH LoadedProject::handle(const Item& item) {
    return reinterpret_cast<AEGP_ItemH>(const_cast<Item*>(&item));
}

AEGP_CompH LoadedProject::handle(const Composition& comp) {
    return reinterpret_cast<AEGP_CompH>(const_cast<Composition*>(&comp));
}

AEGP_LayerH LoadedProject::handle(const Layer& layer) {
    return reinterpret_cast<AEGP_LayerH>(const_cast<Layer*>(&layer));
}

const Item* LoadedProject::itemNamed(const std::string& name) const {
    auto it = names_.find(name);
    return it == names_.end() ? nullptr : it->second;
}

const Item& LoadedProject::compToRender(const std::string& name) const {
    // An empty name picks the first composition in item order; a named item must be a composition,
    // or std::invalid_argument is thrown.
    const Item* item = name.empty() ? nullptr : itemNamed(name);
    if (name.empty()) {
        for (const Item& candidate : project_.items) {
            if (candidate.type == ItemType::Comp) {
                item = &candidate;
                break;
            }
        }
    }
    if (item == nullptr || item->type != ItemType::Comp) {
        throw std::invalid_argument("simulator: no composition " + name + " to render");
    }
    return *item;
}

// at() throws std::out_of_range for a composition or layer that does not belong to this project.
const Item& LoadedProject::itemOf(const Composition& comp) const { return *compItems_.at(&comp); }

const Composition& LoadedProject::compOf(const Layer& layer) const { return *layerComps_.at(&layer); }

const Layer* LoadedProject::layerById(const Composition& comp, uint32_t id) const {
    // Id 0 means no layer, so a layer whose parent is 0 has no parent.
    if (id == 0) return nullptr;
    const auto layers = layerIds_.find(&comp);
    if (layers == layerIds_.end()) return nullptr;
    const auto found = layers->second.find(id);
    return found == layers->second.end() ? nullptr : found->second;
}

const Layer* LoadedProject::parentOf(const Layer& layer) const {
    return layerById(compOf(layer), layer.parent);
}

const Item* LoadedProject::sourceOf(const Layer& layer) const {
    return layer.source.empty() ? nullptr : itemNamed(layer.source);
}

const Image& LoadedProject::footage(const Item& item) const { return footage_.at(&item); }

}  // namespace sim
