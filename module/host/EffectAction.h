#pragma once
#include <cstdint>

namespace qf {

// One effect button press (or key-control change) waiting for the companion script.
struct EffectAction {
    uint32_t layerId;     // the layer carrying the effect; never 0 in the pending list
    uint32_t action;      // an EffectActionCode
    uint32_t instanceId;  // the effect's hidden "Instance ID"

    bool operator==(const EffectAction&) const = default;
};
static_assert(sizeof(EffectAction) == 12);

enum EffectActionCode : uint32_t {
    UpdateWithoutButton = 0,
    UpdateObjects = 1,
    OpenChildLayers = 2,
    AddModifier = 3,
    AddZone = 4,
    OpenSources = 5,
    ImportModel = 6,
    ChooseTexture = 7,
    ClearTexture = 8,
    CollectProject = 9,
    RelinkModel = 10,
    ShowChildLayer = 11,
    MakeUnique = 12,
    EditPlacement = 13,
};

// Asset actions (import model, choose texture, collect project, relink model) run in the
// module's native dialogs; every other code goes to the companion script.
constexpr bool isNativeAction(uint32_t action) {
    return action <= 10 && ((0x6C0u >> action) & 1u) != 0;
}

}  // namespace qf
