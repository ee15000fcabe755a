// ring_scene N OUT.json: writes the demo's ring grown to N clones on a grid, naming the demo's
// files relative to where the scene is written, so it renders with
//   tools/qf demo render /src/OUT.json /src/build/out.png Main
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "RingScene.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: ring_scene CLONES OUT.json\n");
        return 2;
    }
    try {
        const std::filesystem::path demo = std::filesystem::absolute(QF_DEMO_DIR);
        std::ifstream in(demo / "ring.json", std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + (demo / "ring.json").string());
        const nlohmann::ordered_json ring = nlohmann::ordered_json::parse(in);

        const std::filesystem::path out = std::filesystem::absolute(argv[2]);
        std::filesystem::path assets = std::filesystem::relative(demo, out.parent_path());
        if (assets.empty()) assets = demo;
        const std::u8string folder = assets.generic_u8string();
        const nlohmann::ordered_json scene =
            qfbench::ringGrownTo(ring, std::atoi(argv[1]), std::string(folder.begin(), folder.end()));

        std::ofstream file(out, std::ios::binary);
        file << scene.dump(1) << "\n";
        if (!file.flush()) throw std::runtime_error("cannot write " + out.string());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ring_scene: %s\n", e.what());
        return 1;
    }
    return 0;
}
