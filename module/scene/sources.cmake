target_sources(quillform_core PRIVATE
    scene/CandidateSet.cpp
    scene/CloneColor.cpp
    scene/CloneColorEvaluator.cpp
    scene/CloneColorSettings.cpp
    scene/CloneLayout.cpp
    scene/CloneRecordFields.cpp
    scene/CloneSources.cpp
    scene/ColorTransform.cpp
    scene/ControlConversions.cpp
    scene/Hierarchy.cpp
    scene/ModifierValue.cpp
    scene/NumberedLayerRefs.cpp
    scene/SeededUnit.cpp
    scene/SourcePick.cpp
    scene/TimeKeys.cpp
    scene/ZoneValue.cpp
)
