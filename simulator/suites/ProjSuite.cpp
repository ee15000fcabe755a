// The Proj suite: the open project and where it is saved.
#include "hostapi/proj_suite.h"
#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"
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

const AEGP_ProjSuite9 table{
    anyThread<"AEGP_GetProjectByIndex", getProjectByIndex>,
    anyThread<"AEGP_GetProjectPath", getProjectPath>,
};

}  // namespace

void installProjSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
