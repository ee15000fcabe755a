#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <tiny_obj_loader.h>

#include "assets/Model.h"

namespace qf {

// The folder of the library that defined each material, by material index.
using MaterialFolders = std::map<int, std::filesystem::path>;

// Reads the material libraries an OBJ names, for tinyobjloader, through the module's own
// file reader: each library is resolved against the OBJ's folder, recorded as a dependency
// of the model, and remembered as the folder its materials' textures are resolved against.
// Failures are thrown (they end the import), never handed back to the library.
class MtlReader : public tinyobj::MaterialReader {
public:
    // `lineBeingRead` gives the OBJ line the parser stands at when it asks for a library.
    MtlReader(std::filesystem::path baseFolder, Model& model,
              std::function<std::string_view()> lineBeingRead);

    bool operator()(const std::string& libraryName, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* materialMap, std::string* warning,
                    std::string* error) override;

    const MaterialFolders& materialFolders() const { return materialFolders_; }

private:
    std::filesystem::path libraryPath(const std::string& libraryName) const;

    std::filesystem::path baseFolder_;
    Model* model_;
    std::function<std::string_view()> lineBeingRead_;
    MaterialFolders materialFolders_;
};

}  // namespace qf
