#pragma once
#include <memory>
#include <string>
#include <vector>

#include "assets/Mesh.h"
#include "assets/Model.h"

namespace qf {

// A model while an importer builds it. The model's parts share their meshes read-only; the
// builder keeps them writable until the model cache publishes the model, which stamps the
// versions of the model's dependencies into the mesh keys.
struct ModelBuild {
    std::shared_ptr<Model> model = std::make_shared<Model>();
    std::vector<std::shared_ptr<Mesh>> meshes;

    std::shared_ptr<Mesh> newMesh(std::string key) {
        auto mesh = std::make_shared<Mesh>();
        mesh->key = std::move(key);
        meshes.push_back(mesh);
        return mesh;
    }
};

}  // namespace qf
