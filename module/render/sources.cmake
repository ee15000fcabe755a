target_sources(quillform_core PRIVATE
    render/ArtisanEntries.cpp
    render/D3DCheck.cpp
    render/D3DFaultInjection.cpp
    render/DrawList.cpp
    render/FrameCamera.cpp
    render/FramePass.cpp
    render/FrameRenderer.cpp
    render/FrameRendererResources.cpp
    render/FrameSamples.cpp
    render/FrameTargets.cpp
    render/ImageContentKey.cpp
    render/InstanceRecord.cpp
    render/LightSetup.cpp
    render/Matrix4.cpp
    render/PipelineDescs.cpp
    render/PitchedRows.cpp
    render/PrimitiveGeometry.cpp
    render/PrimitiveMeshes.cpp
    render/ProcessExit.cpp
    render/RendererSlots.cpp
    render/ShaderCompiler.cpp
    render/ShaderSource.cpp
    render/ShadowMaps.cpp
    render/ViewMatrices.cpp
)
target_link_libraries(quillform_core PUBLIC d3d11 dxgi dxguid)
