#include "assets/MtlReader.h"

#include "assets/AssetBytes.h"
#include "assets/AssetFileStamp.h"
#include "assets/ByteStream.h"
#include "assets/ModelReference.h"
#include "assets/MtllibLine.h"
#include "assets/PathText.h"

namespace qf {

MtlReader::MtlReader(std::filesystem::path baseFolder, Model& model,
                     std::function<std::string_view()> lineBeingRead)
    : baseFolder_(std::move(baseFolder)), model_(&model), lineBeingRead_(std::move(lineBeingRead)) {}

bool MtlReader::operator()(const std::string& libraryName,
                           std::vector<tinyobj::material_t>* materials,
                           std::map<std::string, int>* materialMap, std::string* warning,
                           std::string* error) {
    const auto path = libraryPath(libraryName);
    const std::vector<uint8_t> bytes = readAssetBytes(path);
    const size_t firstNew = materials->size();
    ByteStream text(bytes);
    tinyobj::LoadMtl(materialMap, materials, &text, warning, error);
    model_->dependencies.push_back(path);
    for (size_t index = firstNew; index < materials->size(); ++index) {
        materialFolders_[static_cast<int>(index)] = path.parent_path();
    }
    return true;
}

// The parser splits an "mtllib" line at its blanks. When the name it hands over names no
// file, the line's whole text may: "mtllib My Model.mtl".
std::filesystem::path MtlReader::libraryPath(const std::string& libraryName) const {
    auto path = resolveModelReference(baseFolder_, libraryName);
    if (statAssetFile(path)) return path;
    const std::string wholeName = wholeMtllibName(lineBeingRead_());
    if (wholeName.empty() || wholeName == libraryName) return path;
    auto wholePath = resolveModelReference(baseFolder_, wholeName);
    if (statAssetFile(wholePath)) return wholePath;
    // Neither is there. The missing file named is the split name where it is a library's
    // name of its own ("mtllib gone.mtl other.mtl"), otherwise the whole text, not a piece
    // of it such as "My".
    return lowerCaseExtension(pathFromModelText(libraryName)) == ".mtl" ? path : wholePath;
}

}  // namespace qf
