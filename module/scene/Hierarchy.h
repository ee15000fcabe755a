#pragma once
// The index of one rendered frame's composition: every visible layer instance through the
// collapsed precompositions (at most 32 levels deep), with its world matrix, whether it may
// be drawn and the clones that enclose it; the generators of every composition entered; and
// each clone's chosen source. Built whole by the constructor on the render thread of one
// render call and dropped with it.
#include <map>
#include <memory>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/LayerControls.h"
#include "host/ObjectData.h"
#include "host/SuiteHolder.h"
#include "hostapi/comp_suite.h"
#include "hostapi/item_suite.h"
#include "hostapi/layer_suite.h"
#include "hostapi/stream_suite.h"
#include "scene/CandidateSet.h"
#include "scene/LayerAtTime.h"
#include "scene/TimeKeys.h"

namespace qf {

// Levels of collapsed precompositions below the rendered composition that the index enters.
constexpr int maxNestingDepth = 32;

class Hierarchy {
public:
    // Throws AEError for a failing host call and std::runtime_error for a composition the
    // module can't draw (too deeply nested, 2D artwork in a source, a lost source).
    Hierarchy(AEGP_CompH comp, const A_Time& time);

    // The layer's record, read once per frame and parsed only when its text is new.
    const ObjectData& objectData(AEGP_LayerH layer);

    // The instance of `layer` under `topLayer` nearest to the host's world matrix, marked
    // used; null when none is near enough.
    const HierarchyCandidate* matchCandidate(AEGP_LayerH topLayer, AEGP_LayerH layer,
                                             const Matrix4& world);
    // What the log says of a context that matched nothing: the ids, the host's matrix and
    // every instance of the layer.
    std::string describeMismatch(AEGP_LayerH topLayer, AEGP_LayerH layer, const Matrix4& world);

    // The generator layers of every composition entered, in the order found.
    const std::vector<LayerTimeRecord>& generators() const { return generators_; }

    // Which layer of a clone's precomposition (its carrier) the clone shows: picked among a
    // registry's sources, or its fixed variant. Never null; throws when the source is lost.
    AEGP_LayerH resolveSource(AEGP_LayerH clone, AEGP_ItemH carrier, const ObjectData& cloneRecord,
                              const std::string& variant, const A_Time& innerTime, const A_Time& compTime);
    AEGP_LayerH resolveVariant(AEGP_ItemH carrier, const std::string& variant, const A_Time& innerTime);

private:
    void collectGenerators(AEGP_CompH comp, const A_Time& time);
    // `chain` holds the clones enclosing the layer; the walk adds to it while it is inside
    // the layer and leaves it as it was given.
    void walkLayer(AEGP_LayerH layer, AEGP_LayerH topLayer, const A_Time& time, const Matrix4& parentWorld,
                   uint8_t drawable, std::vector<LayerTimeRecord>& chain, int depth);
    // What the host says of a layer at a time, each asked once a frame and only when the walk
    // gets that far: its type and flags at once, the rest by the functions below.
    LayerAtTime& layerAt(AEGP_LayerH layer, const A_Time& time);
    bool isActive(AEGP_LayerH layer, const A_Time& time, LayerAtTime& facts);
    const Matrix4& ownWorld(AEGP_LayerH layer, const A_Time& time, LayerAtTime& facts);
    // The item of the collapsed composition the layer shows; null for any other layer.
    AEGP_ItemH collapsedItem(AEGP_LayerH layer, LayerAtTime& facts);
    // The time inside a collapsed layer's composition.
    const A_Time& innerTime(AEGP_LayerH layer, const A_Time& time, LayerAtTime& facts);
    // A composition's layers from the top, and the composition of an item, asked once a frame.
    const std::vector<AEGP_LayerH>& compLayers(AEGP_CompH comp);
    AEGP_CompH compOfItem(AEGP_ItemH item);
    const std::vector<AEGP_LayerH>& sourceList(AEGP_ItemH carrier, const std::string& sourceId,
                                               const A_Time& innerTime);
    const ControlMap& seedControls(AEGP_LayerH generator, const A_Time& compTime);
    AEGP_LayerH findRegistry(AEGP_CompH carrier, const std::string& id);
    AEGP_LayerIDVal layerIdOf(AEGP_LayerH layer) const;

    // The records, chains and layer tables of the frame's thousands of layers, freed with
    // the index: one allocation for many instead of one each.
    std::pmr::monotonic_buffer_resource memory_;

    SuiteHolder<AEGP_LayerSuite15> layers_;
    SuiteHolder<AEGP_ItemSuite14> items_;
    SuiteHolder<AEGP_CompSuite26> comps_;
    SuiteHolder<AEGP_StreamSuite11> streams_;
    ObjectDataReader records_;

    // Looked up several times for every layer of a frame; hashed, as the candidates are.
    std::pmr::unordered_map<AEGP_LayerH, std::shared_ptr<const ObjectData>> objectDataCache_{&memory_};
    std::map<std::pair<AEGP_ItemH, std::string>, AEGP_LayerH> variantCache_;
    std::map<std::pair<AEGP_LayerH, int64_t>, ControlMap> seedControlsCache_;
    std::map<std::pair<AEGP_ItemH, std::string>, std::vector<AEGP_LayerH>> sourceListCache_;
    std::map<std::pair<AEGP_CompH, int64_t>, bool> visitedComps_;
    std::pmr::unordered_map<LayerTimeKey, LayerAtTime, LayerTimeKeyHash> layerTimes_{&memory_};
    std::unordered_map<AEGP_CompH, std::vector<AEGP_LayerH>> compLayers_;
    std::unordered_map<AEGP_ItemH, AEGP_CompH> itemComps_;
    CandidateSet candidates_{&memory_};
    std::vector<LayerTimeRecord> generators_;
};

}  // namespace qf
