target_sources(quillform_core PRIVATE
    assets/AssetBytes.cpp
    assets/AssetFileStamp.cpp
    assets/AssetFileView.cpp
    assets/AssetKey.cpp
    assets/BudgetedObjStream.cpp
    assets/CollectedFileCopy.cpp
    assets/CopyVerifier.cpp
    assets/DrivePathScan.cpp
    assets/GlbAccessorReader.cpp
    assets/GlbChecks.cpp
    assets/GlbFileAccess.cpp
    assets/GlbImporter.cpp
    assets/GlbLayout.cpp
    assets/GlbMaterials.cpp
    assets/GlbNodeTransform.cpp
    assets/GlbPrimitive.cpp
    assets/ImageCache.cpp
    assets/ImageContainer.cpp
    assets/ImageDecoder.cpp
    assets/ModelCache.cpp
    assets/ModelNormalization.cpp
    assets/ModelReference.cpp
    assets/MtlReader.cpp
    assets/MtllibLine.cpp
    assets/ObjImporter.cpp
    assets/ObjBudget.cpp
    assets/ObjGroupMesh.cpp
    assets/ParallelWork.cpp
    assets/ProjectCollection.cpp
    assets/RgbaImage.cpp
    assets/TextEncoding.cpp
    assets/TinyGltfLibrary.cpp
    assets/TinyObjLoaderLibrary.cpp
)
# The parsers' own code is compiled as it comes, without our warnings.
set_source_files_properties(assets/TinyGltfLibrary.cpp assets/TinyObjLoaderLibrary.cpp
    PROPERTIES COMPILE_OPTIONS -w)
target_link_libraries(quillform_core PUBLIC model_parsers windowscodecs ole32 uuid)
