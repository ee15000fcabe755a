target_sources(quillform_core PRIVATE
    plugin/CommandHook.cpp
    plugin/EntryPoint.cpp
    plugin/IdleHook.cpp
)
