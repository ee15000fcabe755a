/*
 * Builds the layers the companion script creates, each through the scene builder's chain, and tags
 * each with a record whose first field is "v"="1". Some layers also get numbered "QF " controls
 * that point at other layers by id. A clone takes its generator's builder, becoming its child and
 * taking its name, so the generator must be built first.
 */
#include "simulator/project/ScriptScene.h"

namespace sim::script {

namespace {

// Writes the count control, then one layer control per id numbered from 1. For example, ids {7, 9}
// give a count of 2, "prefix1" pointing at 7 and "prefix2" pointing at 9. An empty list writes
// only a count of 0.
void numberedLayerControls(LayerBuilder& layer, const std::string& count, const std::string& prefix,
                           const std::vector<uint32_t>& ids) {
    layer.control(count, Property({static_cast<double>(ids.size())}));
    for (size_t i = 0; i < ids.size(); ++i) layer.layerControl(prefix + std::to_string(i + 1), ids[i]);
}

}  // namespace

LayerBuilder generator(CompBuilder& comp, const std::string& name, const std::string& artwork,
                       RecordFields more) {
    // The version and role lead the record, and the caller's extra fields follow in the order
    // given.
    RecordFields fields{{"v", "1"}, {"role", "generator"}};
    fields.insert(fields.end(), more.begin(), more.end());
    LayerBuilder layer = comp.layer(name).threeD().record(fields);
    if (!artwork.empty()) layer.source(artwork);
    return layer;
}

void cloneCount(LayerBuilder& generator, int count) {
    // Both controls get the same value.
    generator.control("QF Count", Property({static_cast<double>(count)}));
    generator.control("QF Capacity", Property({static_cast<double>(count)}));
}

LayerBuilder clone(CompBuilder& comp, const LayerBuilder& generator, const std::string& carrier,
                   int slot, const std::string& variant) {
    // The slot is zero-based in the record but one-based in the name. Slot 0 of generator "Gen" is
    // recorded as "0" and named "Gen Clone 1".
    RecordFields fields{{"v", "1"}, {"role", "clone"}, {"slot", std::to_string(slot)}};
    // The variant is recorded only when one is given.
    if (!variant.empty()) fields.emplace_back("variant", variant);
    return comp.layer(generator.get().name + " Clone " + std::to_string(slot + 1))
        .source(carrier)
        .threeD()
        .collapse()
        .parent(generator)
        .record(fields);
}

LayerBuilder source(CompBuilder& carrier, const std::string& name, const std::string& item,
                    const std::string& sourceId) {
    return carrier.layer(name).source(item).threeD().record({{"v", "1"}, {"sourceId", sourceId}});
}

LayerBuilder registry(CompBuilder& carrier, const std::string& id,
                      const std::vector<uint32_t>& sourceLayerIds) {
    // The source id appears in both the layer's name and its record. The controls list the source
    // layers in the order given.
    LayerBuilder layer = carrier.layer("Registry " + id).null().record({{"v", "1"}, {"role", "registry"}, {"id", id}});
    numberedLayerControls(layer, "QF Sources", "QF Source ", sourceLayerIds);
    return layer;
}

LayerBuilder modifier(CompBuilder& comp, const std::string& name) {
    return comp.layer(name).null().threeD().record({{"v", "1"}, {"role", "effector"}});
}

LayerBuilder zone(CompBuilder& comp, const std::string& name) {
    return comp.layer(name).null().threeD().record({{"v", "1"}, {"role", "field"}});
}

void useModifiers(LayerBuilder& generator, const std::vector<uint32_t>& modifierIds) {
    numberedLayerControls(generator, "QF Effectors", "QF Effector ", modifierIds);
}

void useZones(LayerBuilder& modifier, const std::vector<uint32_t>& zoneIds) {
    numberedLayerControls(modifier, "QF Fields", "QF Field ", zoneIds);
}

}  // namespace sim::script
