target_sources(quillform_core PRIVATE
    extobject/HostMainWindow.cpp
)
