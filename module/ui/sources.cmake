target_sources(quillform_core PRIVATE
    ui/AssetActions.cpp
    ui/AssetDialogs.cpp
    ui/AssetScriptText.cpp
    ui/PanelCommand.cpp
)
target_link_libraries(quillform_core PUBLIC comdlg32 ole32 uuid)
