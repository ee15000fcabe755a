target_sources(quillform_core PRIVATE
    render/ArtisanEntries.cpp
    render/Matrix4.cpp
)
