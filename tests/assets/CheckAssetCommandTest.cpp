/*
 * Runs the check-asset command on files written to a temporary folder and matches its exit code
 * and printed text. A good OBJ model or a JPEG texture gives exit code 0 and a summary. Each
 * malformed file gives exit code 1 and a single error line. Naming no file gives exit code 2. The
 * check helper captures everything the command writes in a string stream, so a test can search it
 * or compare it whole.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "AssetTestSupport.h"
#include "CheckAssetCommand.h"
#include "GlbBuilder.h"

namespace qf {
namespace {

using test::TempFolder;
using test::writeFile;

// Exit code and printed text kept together, so a failed expectation can print the output beside
// it.
struct CommandRun {
    int result;
    std::string output;
};

CommandRun check(const std::filesystem::path& file) {
    std::ostringstream out;
    const int result = checkAssetCommand({file.wstring()}, out);
    return {result, out.str()};
}

TEST(CheckAssetCommand, PrintsWhatAModelHolds) {
    TempFolder folder;
    writeFile(folder / "t.png", test::encodeImage(8, 4, test::solidRgba(8, 4, 1, 2, 3)));
    writeFile(folder / "t.mtl", std::string("newmtl t\nKd 1 0.5 0.25\nmap_Kd t.png\n"));
    // The second face follows usemtl, so the model has two parts. The expected 6 vertices for 4
    // declared positions show that each part keeps its own three vertices.
    writeFile(folder / "m.obj", std::string("mtllib t.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
                                            "f 1 2 3\nusemtl t\nf 2 4 3\n"));
    const CommandRun run = check(folder / "m.obj");
    EXPECT_EQ(run.result, 0);
    EXPECT_NE(run.output.find("Parts: 2\nVertices: 6\nTriangles: 2\nTextures: 1\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("texture 8 x 4"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("File: "), std::string::npos) << run.output;
}

TEST(CheckAssetCommand, PrintsATexturesSize) {
    TempFolder folder;
    writeFile(folder / "t.JPG", test::encodeImage(8, 4, test::solidRgba(8, 4, 1, 2, 3),
                                                  test::ImageFormat::Jpeg));
    const CommandRun run = check(folder / "t.JPG");
    EXPECT_EQ(run.result, 0);
    EXPECT_NE(run.output.find("Size: 8 x 4\n"), std::string::npos) << run.output;
}

TEST(CheckAssetCommand, PrintsTheMessageAndFailsForHostileFiles) {
    TempFolder folder;
    const auto glb = test::GlbBuilder::triangle().build();
    auto hugeCount = test::GlbBuilder::triangle();
    // A count of four billion, far past the 9 million element limit that the expected message
    // names.
    hugeCount.gltf["accessors"][0]["count"] = 4000000000u;
    // The truncated file keeps only the first 40 bytes of a good GLB, so the container's structure
    // check fails.
    const std::pair<std::string, std::vector<uint8_t>> files[] = {
        {"truncated.glb", std::vector<uint8_t>(glb.begin(), glb.begin() + 40)},
        {"huge.glb", hugeCount.build()},
        {"garbage.png", std::vector<uint8_t>(64, 7)},
        {"garbage.obj", std::vector<uint8_t>{'f', ' ', '9', ' ', '9', ' ', '9', '\n'}},
    };
    const std::string messages[] = {
        "Error: Invalid GLB structure: 1\n", "Error: GLB accessor exceeds 9 million elements\n",
        "Error: Unsupported texture. Use PNG or JPEG: " + (folder / "garbage.png").string() + "\n",
        "Error: OBJ vertex index is out of range\n"};
    // The whole output must equal the message, so a refused file prints one error line and nothing
    // else.
    for (size_t i = 0; i < std::size(files); ++i) {
        SCOPED_TRACE(files[i].first);
        writeFile(folder / files[i].first, files[i].second);
        const CommandRun run = check(folder / files[i].first);
        EXPECT_EQ(run.result, 1);
        EXPECT_EQ(run.output, messages[i]);
    }
    std::ostringstream usage;
    // No arguments at all yields exit code 2, which is distinct from the failure code 1.
    EXPECT_EQ(checkAssetCommand({}, usage), 2);
}

}  // namespace
}  // namespace qf
