/*
 * Prints a summary of one asset file. checkAssetCommand picks texture or model by the file's
 * extension. printTexture decodes the file through the image cache, while printModel imports it
 * and totals its parts. Any exception thrown while loading becomes an "Error:" line and exit code
 * 1.
 */
#include "CheckAssetCommand.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <set>

#include "assets/ImageCache.h"
#include "assets/ModelCache.h"

namespace qf {

namespace {

// The char8_t bytes are copied as they are into a std::string, so the path prints as UTF-8
// whatever the system code page.
std::string text(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

bool isTextureFile(const std::filesystem::path& path) {
    std::string extension = text(path.extension());
    // Lower-cased so that ".PNG" also counts as a texture; the character goes through unsigned
    // char because tolower on a negative char is undefined.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

void printModel(const std::filesystem::path& path, std::ostream& out) {
    const auto model = importModel(path);
    size_t vertices = 0;
    size_t triangles = 0;
    // A set of image pointers, so a texture shared by several parts is counted once: three parts
    // on the same image report "Textures: 1".
    std::set<const Image*> textures;
    for (const ModelPart& part : model->parts) {
        vertices += part.mesh->vertices.size();
        // Triangles are indices / 3, with any leftover dropped: 7 indices count as 2 triangles.
        triangles += part.mesh->indices.size() / 3;
        if (part.texture) textures.insert(part.texture.get());
    }
    out << "Model: " << text(path) << "\n"
        << "Parts: " << model->parts.size() << "\n"
        << "Vertices: " << vertices << "\n"
        << "Triangles: " << triangles << "\n"
        << "Textures: " << textures.size() << "\n";
    for (size_t i = 0; i < model->parts.size(); ++i) {
        const ModelPart& part = model->parts[i];
        // Parts are numbered from 1 in the output.
        out << "Part " << i + 1 << ": " << part.mesh->vertices.size() << " vertices, "
            << part.mesh->indices.size() / 3 << " triangles, colour (" << part.color[0] << ", "
            << part.color[1] << ", " << part.color[2] << ", " << part.color[3] << "), metallic "
            << part.metallic << ", roughness " << part.roughness;
        // unlit is read as a flag that is on when it is above 0.5.
        if (part.unlit > 0.5f) out << ", unlit";
        if (part.alphaCutoff > 0.0f) out << ", alpha cut-off " << part.alphaCutoff;
        if (part.texture) out << ", texture " << part.texture->width << " x " << part.texture->height;
        out << "\n";
    }
    for (const auto& dependency : model->dependencies) out << "File: " << text(dependency) << "\n";
    for (const auto& warning : model->warnings) out << "Warning: " << warning << "\n";
}

void printTexture(const std::filesystem::path& path, std::ostream& out) {
    const auto image = loadImageCached(path, true);
    out << "Texture: " << text(path) << "\n"
        << "Size: " << image->width << " x " << image->height << "\n";
}

}  // namespace

int checkAssetCommand(const std::vector<std::wstring>& arguments, std::ostream& out) {
    if (arguments.size() != 1) {
        out << "Usage: check-asset <model.obj | model.glb | texture.png | texture.jpg>\n";
        return 2;
    }
    // Made absolute, so the printed paths and the loaders do not depend on the working directory.
    const std::filesystem::path path = std::filesystem::absolute(arguments[0]);
    try {
        if (isTextureFile(path)) printTexture(path, out);
        else printModel(path, out);
        return 0;
    } catch (const std::exception& error) {
        out << "Error: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace qf
