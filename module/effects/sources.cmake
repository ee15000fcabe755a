target_sources(quillform_core PRIVATE
    effects/EffectFailure.cpp
    effects/EffectMain.cpp
    effects/EffectSetup.cpp
    effects/FixedText.cpp
    effects/ParamDefinition.cpp
    effects/ParamTables.cpp
    effects/TitleStripLayout.cpp
    effects/VisibilityRules.cpp
)
