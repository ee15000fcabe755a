#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <tiny_obj_loader.h>

#include "assets/Model.h"

namespace qf {

// Reads the material libraries an OBJ names, for tinyobjloader, through the module's own
// file reader: each library is resolved against the OBJ's folder, recorded as a dependency
// of the model, and remembered as the folder its materials' textures are resolved against.
// Failures are thrown (they end the import), never handed back to the library.
class MtlReader : public tinyobj::MaterialReader {
public:
    MtlReader(std::filesystem::path baseFolder, Model& model);

    bool operator()(const std::string& libraryName, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* materialMap, std::string* warning,
                    std::string* error) override;

    // The folder of the library that defined material `index`, or null.
    const std::filesystem::path* materialFolder(int index) const;

private:
    std::filesystem::path baseFolder_;
    Model* model_;
    std::map<int, std::filesystem::path> materialFolders_;
};

}  // namespace qf
