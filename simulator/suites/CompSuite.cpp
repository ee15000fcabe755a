// The Comp suite: compositions and the items that hold them.
#include "hostapi/comp_suite.h"
#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"
#include "simulator/suites/Answer.h"

namespace sim {

namespace {

// Only a comp item has a composition: any other type gives kHostErrorGeneric with a null result,
// while an unknown item handle fails earlier with kHostErrorBadHandle.
A_Err getCompFromItem(AEGP_ItemH handle, AEGP_CompH* comp) {
    return answerAboutItem(handle, comp, [](const Item& item, Answer& answer) -> AEGP_CompH {
        if (item.type != ItemType::Comp) {
            answer.refuse(kHostErrorGeneric, "an item that is not a composition");
            return nullptr;
        }
        return LoadedProject::handle(item.comp);
    });
}

// The reverse lookup goes through the project's item for the comp.
A_Err getItemFromComp(AEGP_CompH handle, AEGP_ItemH* item) {
    return answerAboutComp(handle, item, [](const Composition& comp, Answer& answer) {
        return LoadedProject::handle(answer.project().itemOf(comp));
    });
}

const AEGP_CompSuite26 table{
    anyThread<"AEGP_GetCompFromItem", getCompFromItem>,
    anyThread<"AEGP_GetItemFromComp", getItemFromComp>,
};

}  // namespace

void installCompSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
