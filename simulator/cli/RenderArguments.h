#pragma once
// The arguments of qfsim render: SCENE PNG [COMP [SECONDS]] [--frames N] [--depth 8|16|32].
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CommandTime.h"
#include "hostapi/world.h"

namespace sim {

struct RenderArguments {
    std::filesystem::path scene;
    std::filesystem::path png;
    std::string comp;         // empty: the first composition
    CommandTime start;      // SECONDS
    int frames = 1;
    bool numbered = false;    // --frames given: the files are PNG's name with -0000, -0001, ...
    AEGP_WorldType depth = AEGP_WorldType_8;
};

// Empty when the arguments don't fit the usage.
std::optional<RenderArguments> parseRenderArguments(const std::vector<std::wstring>& arguments);

// The file of frame `index` of a numbered range: "out.png" gives "out-0003.png".
std::filesystem::path numberedFile(const std::filesystem::path& png, int index);

}  // namespace sim
