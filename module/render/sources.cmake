target_sources(quillform_core PRIVATE
    render/ArtisanEntries.cpp
    render/D3DCheck.cpp
    render/D3DFaultInjection.cpp
    render/FrameRenderer.cpp
    render/FrameRendererResources.cpp
    render/ImageContentKey.cpp
    render/InstanceRecord.cpp
    render/Matrix4.cpp
    render/PipelineDescs.cpp
    render/PrimitiveGeometry.cpp
    render/PrimitiveMeshes.cpp
    render/ProcessExit.cpp
    render/RendererSlots.cpp
    render/ShaderCompiler.cpp
    render/ShaderSource.cpp
)
target_link_libraries(quillform_core PUBLIC d3d11 dxgi dxguid)
