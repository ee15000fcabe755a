// The Item suite: the project's items, their kinds and sizes.
#include "hostapi/item_suite.h"
#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"
#include "simulator/suites/Answer.h"

namespace sim {

namespace {

// Comp items report as COMP, and every other item type reports as FOOTAGE.
A_Err getItemType(AEGP_ItemH handle, AEGP_ItemType* type) {
    return answerAboutItem(handle, type, [](const Item& item, Answer&) {
        return item.type == ItemType::Comp ? AEGP_ItemType_COMP : AEGP_ItemType_FOOTAGE;
    });
}

// Both outputs are checked before either is written, so a failed call leaves neither one half-set.
A_Err getItemDimensions(AEGP_ItemH handle, A_long* width, A_long* height) {
    Answer answer;
    const Item* item = answer.item(handle);
    answer.out(width);
    answer.out(height);
    if (answer.failed()) return answer.error();
    *width = item->width;
    *height = item->height;
    return A_Err_NONE;
}

// pixelAspect[0] becomes the numerator and pixelAspect[1] the denominator, cast to the host's
// unsigned type.
A_Err getItemPixelAspectRatio(AEGP_ItemH handle, A_Ratio* ratio) {
    return answerAboutItem(handle, ratio, [](const Item& item, Answer&) {
        return A_Ratio{item.pixelAspect[0], static_cast<A_u_long>(item.pixelAspect[1])};
    });
}

const AEGP_ItemSuite14 table{
    anyThread<"AEGP_GetItemType", getItemType>,
    anyThread<"AEGP_GetItemDimensions", getItemDimensions>,
    anyThread<"AEGP_GetItemPixelAspectRatio", getItemPixelAspectRatio>,
};

}  // namespace

void installItemSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
