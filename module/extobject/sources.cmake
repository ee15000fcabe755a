target_sources(quillform_core PRIVATE
    extobject/ExternalObjectExports.cpp
    extobject/HostMainWindow.cpp
    extobject/ProgressArguments.cpp
    extobject/ProgressCalls.cpp
    extobject/ProgressState.cpp
    extobject/ProgressWindow.cpp
)
target_link_libraries(quillform_core PUBLIC comctl32 gdi32)
