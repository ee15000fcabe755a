target_sources(quillform_core PRIVATE
    ui/AssetActions.cpp
    ui/PanelCommand.cpp
)
