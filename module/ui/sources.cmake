target_sources(quillform_core PRIVATE
    ui/AssetActions.cpp
    ui/AssetDialogs.cpp
    ui/AssetScriptText.cpp
    ui/CollectIntoFolder.cpp
    ui/PanelAssetRoads.cpp
    ui/PanelBuildFault.cpp
    ui/PanelControls.cpp
    ui/PanelData.cpp
    ui/PanelFlyout.cpp
    ui/PanelLayout.cpp
    ui/PanelRegistration.cpp
    ui/PanelScript.cpp
    ui/PanelWindow.cpp
)
target_link_libraries(quillform_core PUBLIC comdlg32 ole32 uuid uxtheme gdi32 user32)
