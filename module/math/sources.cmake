target_sources(quillform_core PRIVATE
    math/Matrix4.cpp
)
