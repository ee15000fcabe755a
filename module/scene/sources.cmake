target_sources(quillform_core PRIVATE
    scene/CloneColor.cpp
    scene/CloneColorSettings.cpp
    scene/CloneLayout.cpp
    scene/CloneRecordFields.cpp
    scene/ColorTransform.cpp
    scene/ControlConversions.cpp
    scene/ModifierValue.cpp
    scene/SeededUnit.cpp
    scene/ZoneValue.cpp
)
