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

A_Err getProjectByIndex(A_long index, AEGP_ProjectH* project) {
    Answer answer;
    if (answer.out(project) == nullptr) return answer.error();
    if (index != 0) return answer.refuse(kHostErrorBadArgument, "project index " + std::to_string(index));
    *project = projectHandle();
    return A_Err_NONE;
}

A_Err getProjectPath(AEGP_ProjectH project, AEGP_MemHandle* path) {
    Answer answer;
    if (project != projectHandle()) return answer.refuse(kHostErrorBadHandle, "an unknown project");
    if (answer.out(path) == nullptr) return answer.error();
    *path = currentHost().memory.allocateUtf16("project path", utf16Of(answer.project().data().path));
    return A_Err_NONE;
}

A_Err getItemType(AEGP_ItemH handle, AEGP_ItemType* type) {
    Answer answer;
    const Item* item = answer.item(handle);
    answer.out(type);
    if (answer.failed()) return answer.error();
    *type = item->type == ItemType::Comp ? AEGP_ItemType_COMP : AEGP_ItemType_FOOTAGE;
    return A_Err_NONE;
}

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

A_Err getItemPixelAspectRatio(AEGP_ItemH handle, A_Ratio* ratio) {
    Answer answer;
    const Item* item = answer.item(handle);
    answer.out(ratio);
    if (answer.failed()) return answer.error();
    *ratio = {item->pixelAspect[0], static_cast<A_u_long>(item->pixelAspect[1])};
    return A_Err_NONE;
}

A_Err getCompFromItem(AEGP_ItemH handle, AEGP_CompH* comp) {
    Answer answer;
    const Item* item = answer.item(handle);
    answer.out(comp);
    if (answer.failed()) return answer.error();
    if (item->type != ItemType::Comp) return answer.refuse(kHostErrorGeneric, "an item that is not a composition");
    *comp = LoadedProject::handle(item->comp);
    return A_Err_NONE;
}

A_Err getItemFromComp(AEGP_CompH handle, AEGP_ItemH* item) {
    Answer answer;
    const Composition* comp = answer.comp(handle);
    answer.out(item);
    if (answer.failed()) return answer.error();
    *item = LoadedProject::handle(answer.project().itemOf(*comp));
    return A_Err_NONE;
}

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

void installProjectSuites(HostState& host) {
    host.suites.add(&projSuite);
    host.suites.add(&itemSuite);
    host.suites.add(&compSuite);
}

}  // namespace sim
