target_sources(quillform_core PRIVATE
    effects/EffectChanges.cpp
    effects/EffectFailure.cpp
    effects/EffectLayer.cpp
    effects/EffectMain.cpp
    effects/EffectSetup.cpp
    effects/FixedText.cpp
    effects/ParamDefinition.cpp
    effects/ParamTables.cpp
    effects/ParamVisibility.cpp
    effects/TitleStrip.cpp
    effects/TitleStripLayout.cpp
    effects/VisibilityRules.cpp
)
