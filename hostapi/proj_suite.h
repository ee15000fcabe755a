#pragma once
// The open project.
#include "hostapi/memory_suite.h"
#include "hostapi/project_handles.h"

// Any thread: the user-interface thread, or a render thread during a render call.
struct AEGP_ProjSuite9 {
    // The host has one project open, at index 0.
    A_Err (*AEGP_GetProjectByIndex)(A_long index, AEGP_ProjectH* project);
    // The project file's path as NUL-terminated UTF-16 text in a new handle the caller
    // frees; empty while the project has never been saved.
    A_Err (*AEGP_GetProjectPath)(AEGP_ProjectH project, AEGP_MemHandle* unicode_path);
};

template <>
struct SuiteTraits<AEGP_ProjSuite9> {
    static constexpr const char* name = "AEGP Proj Suite";
    static constexpr int32_t version = 9;
};
