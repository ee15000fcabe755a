target_sources(quillform_core PRIVATE
    actions/EffectActions.cpp
)
