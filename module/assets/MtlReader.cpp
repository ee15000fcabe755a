#include "assets/MtlReader.h"

#include "assets/AssetBytes.h"
#include "assets/ByteStream.h"
#include "assets/ModelReference.h"

namespace qf {

MtlReader::MtlReader(std::filesystem::path baseFolder, Model& model)
    : baseFolder_(std::move(baseFolder)), model_(&model) {}

bool MtlReader::operator()(const std::string& libraryName,
                           std::vector<tinyobj::material_t>* materials,
                           std::map<std::string, int>* materialMap, std::string* warning,
                           std::string* error) {
    const auto path = resolveModelReference(baseFolder_, libraryName);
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

const std::filesystem::path* MtlReader::materialFolder(int index) const {
    const auto it = materialFolders_.find(index);
    return it == materialFolders_.end() ? nullptr : &it->second;
}

}  // namespace qf
