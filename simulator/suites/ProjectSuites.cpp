// The Proj, Item and Comp suites: the open project, its items and compositions.
#include "hostapi/comp_suite.h"
#include "hostapi/item_suite.h"
#include "hostapi/proj_suite.h"
#include "simulator/HostCall.h"
#include "simulator/HostState.h"
#include "simulator/suites/Answer.h"
#include "simulator/suites/Utf16.h"

namespace sim {

namespace {

// The project's one handle; the host has a single project open.
AEGP_ProjectH projectHandle() { return reinterpret_cast<AEGP_ProjectH>(&currentHost()); }

// There is only one open project, so index 0 is the only index accepted.
A_Err getProjectByIndex(A_long index, AEGP_ProjectH* project) {
    Answer answer;
    // A rejected output pointer ends the call before the index is checked.
    if (answer.out(project) == nullptr) return answer.error();
    if (index != 0) return answer.refuse(kHostErrorBadArgument, "project index " + std::to_string(index));
    *project = projectHandle();
    return A_Err_NONE;
}

// The only valid project handle is the address of the current host state, and it is checked before
// the output pointer. The path is taken from the project data and returned as a new UTF-16 memory
// handle.
A_Err getProjectPath(AEGP_ProjectH project, AEGP_MemHandle* path) {
    Answer answer;
    if (project != projectHandle()) return answer.refuse(kHostErrorBadHandle, "an unknown project");
    if (answer.out(path) == nullptr) return answer.error();
    *path = currentHost().memory.allocateUtf16("project path", utf16Of(answer.project().data().path));
    return A_Err_NONE;
}

// Comp items report as COMP, and every other type as FOOTAGE.
A_Err getItemType(AEGP_ItemH handle, AEGP_ItemType* type) {
    return answerAboutItem(handle, type, [](const Item& item, Answer&) {
        return item.type == ItemType::Comp ? AEGP_ItemType_COMP : AEGP_ItemType_FOOTAGE;
    });
}

// Both outputs are validated before either is written.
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

// pixelAspect[0] is the numerator; pixelAspect[1] is cast to the unsigned denominator.
A_Err getItemPixelAspectRatio(AEGP_ItemH handle, A_Ratio* ratio) {
    return answerAboutItem(handle, ratio, [](const Item& item, Answer&) {
        return A_Ratio{item.pixelAspect[0], static_cast<A_u_long>(item.pixelAspect[1])};
    });
}

// An item that is not a composition records a refusal and yields a null comp handle.
A_Err getCompFromItem(AEGP_ItemH handle, AEGP_CompH* comp) {
    return answerAboutItem(handle, comp, [](const Item& item, Answer& answer) -> AEGP_CompH {
        if (item.type != ItemType::Comp) {
            answer.refuse(kHostErrorGeneric, "an item that is not a composition");
            return nullptr;
        }
        return LoadedProject::handle(item.comp);
    });
}

// The inverse of getCompFromItem: the project finds the item that wraps the composition.
A_Err getItemFromComp(AEGP_CompH handle, AEGP_ItemH* item) {
    return answerAboutComp(handle, item, [](const Composition& comp, Answer& answer) {
        return LoadedProject::handle(answer.project().itemOf(comp));
    });
}

// The project suite entries here match ProjSuite.cpp, with the same single-project handle rule.
const AEGP_ProjSuite9 projSuite{
    anyThread<"AEGP_GetProjectByIndex", getProjectByIndex>,
    anyThread<"AEGP_GetProjectPath", getProjectPath>,
};

const AEGP_ItemSuite14 itemSuite{
    anyThread<"AEGP_GetItemType", getItemType>,
    anyThread<"AEGP_GetItemDimensions", getItemDimensions>,
    anyThread<"AEGP_GetItemPixelAspectRatio", getItemPixelAspectRatio>,
};

const AEGP_CompSuite26 compSuite{
    anyThread<"AEGP_GetCompFromItem", getCompFromItem>,
    anyThread<"AEGP_GetItemFromComp", getItemFromComp>,
};

}  // namespace

// Installs all three tables together; each is static, so its address stays valid.
void installProjectSuites(HostState& host) {
    host.suites.add(&projSuite);
    host.suites.add(&itemSuite);
    host.suites.add(&compSuite);
}

}  // namespace sim
