#pragma once
// Builders of the layers the companion script makes, with the records and "QF " controls it
// writes: a generator with clones of a carrier precomposition, the carrier's source layers
// and registry, and modifiers with their zones.
#include <string>
#include <vector>

#include "simulator/project/SceneBuilder.h"

namespace sim::script {

// A 3D layer (the Controller's precomposition) recorded as a generator.
LayerBuilder generator(CompBuilder& comp, const std::string& name, const std::string& artwork = {},
                       RecordFields more = {});
// "QF Count" and "QF Capacity": the clones the generator lays out.
void cloneCount(LayerBuilder& generator, int count);
// A collapsed 3D layer of the carrier, parented to its generator, recorded as a clone.
LayerBuilder clone(CompBuilder& comp, const LayerBuilder& generator, const std::string& carrier,
                   int slot, const std::string& variant = {});
// A 3D layer of the carrier showing `item`, named by its source id.
LayerBuilder source(CompBuilder& carrier, const std::string& name, const std::string& item,
                    const std::string& sourceId);
// A null layer of the carrier listing the sources of one source id in order.
LayerBuilder registry(CompBuilder& carrier, const std::string& id,
                      const std::vector<uint32_t>& sourceLayerIds);
// Null layers recorded as a modifier (effector) and a zone (field); give them their
// controls with LayerBuilder::control.
LayerBuilder modifier(CompBuilder& comp, const std::string& name);
LayerBuilder zone(CompBuilder& comp, const std::string& name);
// "QF Effectors" and "QF Effector 1".. on a generator; "QF Fields" and "QF Field 1".. on a
// modifier.
void useModifiers(LayerBuilder& generator, const std::vector<uint32_t>& modifierIds);
void useZones(LayerBuilder& modifier, const std::vector<uint32_t>& zoneIds);

}  // namespace sim::script
