target_sources(quillform_core PRIVATE
    ui/AssetActions.cpp
    ui/PanelBuildFault.cpp
    ui/PanelControls.cpp
    ui/PanelFlyout.cpp
    ui/PanelLayout.cpp
    ui/PanelRegistration.cpp
    ui/PanelScript.cpp
    ui/PanelWindow.cpp
)
target_link_libraries(quillform_core PUBLIC uxtheme gdi32 user32)
