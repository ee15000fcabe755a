// qfsim's render command: the demo scene kept in the repo drawn by the module to a PNG, a
// frame that fails told as the user would see it, and the command as a user runs it: a range
// of frames, worlds of 16 and 32 bits, the timing line of each frame.
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "AssetTestSupport.h"
#include "RenderCommand.h"
#include "simulator/common/TextEncoding.h"
#include "simulator/images/ImageFile.h"
#include "support/ModuleFixture.h"
#include "support/ProgramRun.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// QF_SOURCE_DIR comes from the build. The demo scene and its assets sit in its demo folder.
const std::filesystem::path demoFolder = std::filesystem::path(QF_SOURCE_DIR) / "demo";

// The demo scene with every light's shadows switched off, beside the demo's own files.
std::filesystem::path withoutShadows(const qf::test::TempFolder& folder) {
    // ordered_json keeps the keys in order, so the rewritten scene differs from the demo only in
    // the shadow switches.
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(qftest::readFile(demoFolder / "ring.json"));
    for (auto& item : scene["items"]) {
        if (item.contains("layers")) {
            for (auto& layer : item["layers"]) {
                // Only layers with a light object change, and castsShadows is set to 0 whatever it
                // was before.
                if (layer.contains("light")) layer["light"]["castsShadows"] = 0;
            }
        }
    }
    // std::filesystem::copy throws if the target already exists, so this runs once per temporary
    // folder. The copies sit beside the rewritten scene as the originals sit beside the demo's.
    for (const char* file : {"badge.png", "gem.obj", "gem.mtl"}) std::filesystem::copy(demoFolder / file, folder / file);
    qf::test::writeFile(folder / "ring.json", scene.dump());
    return folder / "ring.json";
}

// Pixels whose colour is clearly of one hue family, and how dark the floor is on average.
struct Census {
    // Counts per hue family. The ranges overlap, so one pixel can count twice: red 0.8, green
    // 0.46, blue 0.2 counts as both orange and gold.
    int orange = 0, purple = 0, green = 0, gold = 0, blue = 0, cyan = 0, opaque = 0;
    // The sum of red + green + blue over the opaque pixels. Two renders of the same size compare
    // fairly by it.
    double brightness = 0;
};

Census census(const sim::Image& image) {
    Census c;
    for (const sim::Color& p : image.pixels) {
        // A pixel under half alpha counts toward nothing, neither a hue nor the brightness.
        if (p.alpha < 0.5f) continue;
        ++c.opaque;
        c.brightness += p.red + p.green + p.blue;
        if (p.red > 0.7f && p.green < 0.5f && p.blue < 0.35f) ++c.orange;
        if (p.blue > 0.6f && p.red > 0.3f && p.green < 0.45f) ++c.purple;
        // Green is judged against blue: with green at 0.6, blue may reach up to 0.42.
        if (p.green > 0.5f && p.red < 0.3f && p.blue < p.green * 0.7f) ++c.green;
        if (p.red > 0.7f && p.green > 0.45f && p.blue < 0.3f) ++c.gold;
        if (p.blue > 0.6f && p.red < 0.25f && p.green < 0.6f) ++c.blue;
        if (p.blue > p.green && p.green > 0.6f && p.red < 0.35f) ++c.cyan;
    }
    return c;
}

TEST(RenderCommandTest, TheDemoShowsEveryKindOfCloneLitTintedAndCastingShadows) {
    qf::test::TempFolder folder;
    std::ostringstream out;
    ASSERT_EQ(sim::renderCommand({(demoFolder / "ring.json").wstring(), (folder / "ring.png").wstring(), L"Main"}, out),
              0)
        << out.str();
    // The command reports the frame size and how many layer contexts it drew: 52 for the demo.
    EXPECT_THAT(out.str(), HasSubstr("rendered 1280x720 from 52 layer contexts into "));
    const Census lit = census(sim::decodeImageFile(folder / "ring.png"));
    // At least 1280 × 720 / 2 = 460800 pixels must be opaque.
    EXPECT_GT(lit.opaque, 1280 * 720 / 2) << "the floor fills most of the frame";
    // Each source shows in its own colour: the torus, sphere, cube, model and artwork.
    for (const auto& [name, count] : {std::pair{"orange torus", lit.orange}, {"purple sphere", lit.purple},
                                      {"green cube", lit.green}, {"gold model", lit.gold}, {"blue artwork", lit.blue}}) {
        EXPECT_GT(count, 2000) << name;
    }
    EXPECT_GT(lit.cyan, 2000) << "the modifier tints the clones within its spherical zone toward cyan";

    std::ostringstream shadowless;
    ASSERT_EQ(sim::renderCommand({withoutShadows(folder).wstring(), (folder / "flat.png").wstring(), L"Main"},
                                 shadowless),
              0);
    const Census flat = census(sim::decodeImageFile(folder / "flat.png"));
    // Same scene and size with shadows off: the lit sum must be under 97% of the shadowless one.
    EXPECT_LT(lit.brightness, flat.brightness * 0.97) << "the shadows darken the floor visibly";
}

TEST(RenderCommandTest, AFailingFrameTellsWhatTheUserSeesAndWritesNothing) {
    struct Case {
        const char* what;
        std::string scene;
        std::string told;
    };
    const Case cases[] = {
        {"a message the renderer showed",
         R"({"items": [{"comp": "Main", "width": 8, "height": 8, "layers": [)"
         R"({"name": "Sky", "type": "light", "light": {"type": "environment"}}]}]})",
         "the renderer showed: Kivo Drift uses parallel, point, spot and ambient lights. "
         "Environment lights are unsupported.\n"},
        // Five bytes where the renderer saves sixteen: its instance set-up refuses them.
        {"the code of a failed instance set-up",
         R"({"items": [{"comp": "Main", "width": 8, "height": 8}], "rendererSettings": {"Main": "5146523101"}})",
         "the frame failed with error 1 in instance set-up 1\n"},
    };
    // Each scene is refused with exit code 1, prints exactly the expected text, and leaves no PNG
    // behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qf::test::TempFolder folder;
        qf::test::writeFile(folder / "scene.json", c.scene);
        std::ostringstream out;
        EXPECT_EQ(sim::renderCommand({(folder / "scene.json").wstring(), (folder / "frame.png").wstring()}, out), 1);
        EXPECT_EQ(out.str(), c.told);
        EXPECT_FALSE(std::filesystem::exists(folder / "frame.png"));
    }
    std::ostringstream usage;
    // A single argument is a usage error, exit code 2, not a frame failure.
    EXPECT_EQ(sim::renderCommand({L"only-a-scene.json"}, usage), 2);
}

// qfsim.exe itself, run as a user runs it; its output's lines without line ends.
struct QfsimRun {
    DWORD exitCode = 0;
    std::vector<std::string> lines;
    std::string output;
};

// Prepends the render subcommand and runs qfsim.exe from the built module's folder, with 120'000
// as runProgram's limit. A run that does not end fails the test.
QfsimRun runQfsim(std::vector<std::wstring> arguments) {
    arguments.insert(arguments.begin(), L"render");
    const qftest::ProgramRun run =
        qftest::runProgram(sim::builtModuleFile().parent_path() / "qfsim.exe", arguments, 120'000);
    EXPECT_TRUE(run.ended);
    QfsimRun result{run.exitCode, {}, run.output};
    std::istringstream text(run.output);
    for (std::string line; std::getline(text, line);) {
        // getline leaves the '\r' of a Windows line end in place. Dropping it lets lines compare
        // as plain text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        result.lines.push_back(line);
    }
    return result;
}

// A small square sliding from left to right over a second, at ten frames a second unless
// told otherwise: each frame shows it somewhere else. Its colour is not a whole number of
// 8-bit steps.
std::filesystem::path slidingSquare(const qf::test::TempFolder& folder, int frameRate = 10) {
    // The square's position goes from x = 8 to x = 40 in a 48-wide frame, which is 32 pixels a
    // second, or 3.2 pixels a frame at 10 per second. Its green of 0.45 is 114.75 in 8-bit steps.
    qf::test::writeFile(folder / "slide.json", R"({"items": [
        {"solid": "Square", "width": 8, "height": 8, "color": [0.9, 0.45, 0.2, 1]},
        {"comp": "Main", "width": 48, "height": 32, "frameRate": )" + std::to_string(frameRate) + R"(, "layers": [
            {"name": "Square", "source": "Square", "threeD": true,
             "position": {"keys": [[0, [8, 16, 0]], [1, [40, 16, 0]]]}}]}]})");
    return folder / "slide.json";
}

// The largest difference of any channel of any pixel, in 8-bit steps.
float largestDifference(const sim::Image& a, const sim::Image& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    float largest = 0;
    for (size_t i = 0; i < std::min(a.pixels.size(), b.pixels.size()); ++i) {
        const sim::Color &p = a.pixels[i], &q = b.pixels[i];
        for (float d : {p.red - q.red, p.green - q.green, p.blue - q.blue, p.alpha - q.alpha}) {
            largest = std::max(largest, std::abs(d) * 255);
        }
    }
    return largest;
}

// Bits per channel of a PNG file, from its header.
int pngBitDepth(const std::filesystem::path& file) {
    const std::string bytes = qftest::readFile(file);
    // A PNG starts with an 8-byte signature, then the IHDR chunk's length, type, width and height
    // at 4 bytes each, so the bit depth is byte 24. A shorter file gives 0.
    return bytes.size() > 24 ? static_cast<unsigned char>(bytes[24]) : 0;
}

struct FrameTimes {
    int frame;
    double module, host, pass, output, total;
};

// The timing lines of a run, in the form scripts read.
std::vector<FrameTimes> timingLines(const QfsimRun& run) {
    // Each value carries exactly one decimal. A "frame " line that does not match fails the test
    // and is skipped.
    static const std::regex form(
        R"(frame (\d+): module (\d+\.\d) ms \(host (\d+\.\d) ms\) \| pass (\d+\.\d) ms \| )"
        R"(output (\d+\.\d) ms \| total (\d+\.\d) ms)");
    std::vector<FrameTimes> times;
    for (const std::string& line : run.lines) {
        // rfind at position 0 only tests whether the line begins with "frame ".
        if (line.rfind("frame ", 0) != 0) continue;
        std::smatch m;
        EXPECT_TRUE(std::regex_match(line, m, form)) << line;
        if (m.empty()) continue;
        times.push_back({std::stoi(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), std::stod(m[5]),
                         std::stod(m[6])});
    }
    return times;
}

TEST(RenderCommandRangeTest, FramesOneFrameApartFollowTheAnimationEachWithItsTimes) {
    qf::test::TempFolder folder;
    const std::wstring scene = slidingSquare(folder).wstring();
    // Starting at 0.5 s, three frames at 10 per second fall at 0.5, 0.6 and 0.7 s, written as
    // slide-0000 to slide-0002.
    const QfsimRun range = runQfsim({scene, (folder / "slide.png").wstring(), L"Main", L"0.5", L"--frames", L"3"});
    ASSERT_EQ(range.exitCode, 0u) << range.output;
    EXPECT_FALSE(std::filesystem::exists(folder / "slide.png")) << "a range writes numbered files only";
    std::vector<sim::Image> frames;
    for (const char* name : {"slide-0000.png", "slide-0001.png", "slide-0002.png"}) {
        EXPECT_THAT(range.output, HasSubstr("rendered 48x32 from 1 layer contexts into " + (folder / name).string()));
        ASSERT_TRUE(std::filesystem::exists(folder / name)) << name;
        frames.push_back(sim::decodeImageFile(folder / name));
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "slide-0003.png"));
    // The square moves 3.2 pixels a frame, so some pixel changes by far more than 100 steps.
    EXPECT_GT(largestDifference(frames[0], frames[1]), 100) << "the square moved";
    EXPECT_GT(largestDifference(frames[1], frames[2]), 100) << "the square moved";

    const QfsimRun single = runQfsim({scene, (folder / "single.png").wstring(), L"Main", L"0.6"});
    ASSERT_EQ(single.exitCode, 0u) << single.output;
    // 0.6 s is 0.5 s plus one frame of 0.1 s, so the images must match exactly.
    EXPECT_EQ(largestDifference(frames[1], sim::decodeImageFile(folder / "single.png")), 0)
        << "frame 1 is one frame duration after the first";

    const std::vector<FrameTimes> times = timingLines(range);
    ASSERT_EQ(times.size(), 3u) << range.output;
    for (int i = 0; i < 3; ++i) {
        const FrameTimes& t = times[i];
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(t.frame, i);
        EXPECT_GT(t.host, 0);
        EXPECT_GE(t.module, t.host) << "the host's answering is part of the module's evaluation";
        EXPECT_GT(t.pass, 0);
        EXPECT_GT(t.output, 0);
        // Each time is rounded to 0.1 ms, so each may be off by up to 0.05. Four values together
        // give up to 0.2 of slack.
        EXPECT_GE(t.total + 0.2, t.module + t.pass + t.output) << "the phases lie within the render call";
    }
    EXPECT_EQ(timingLines(single).size(), 1u);
}

TEST(RenderCommandRangeTest, AFrameOfARangeRendersAloneAtItsFractionByteForByte) {
    qf::test::TempFolder folder;
    const std::wstring scene = slidingSquare(folder, 24).wstring();
    struct Case {
        std::wstring rangeStart;
        std::wstring alone;  // frame 1 of the range
    };
    // At 24 per second, frame 1 of a range is its start plus 1/24: 0 + 1/24; 1/48 + 2/48 = 3/48 =
    // 1/16; 12/24 + 1/24 = 13/24.
    for (const Case& c : {Case{L"0", L"1/24"}, Case{L"1/48", L"1/16"}, Case{L"0.5", L"13/24"}}) {
        SCOPED_TRACE(sim::utf8Of(c.rangeStart + L" and " + c.alone));
        const QfsimRun range = runQfsim({scene, (folder / "range.png").wstring(), L"Main", c.rangeStart, L"--frames", L"2"});
        ASSERT_EQ(range.exitCode, 0u) << range.output;
        const QfsimRun alone = runQfsim({scene, (folder / "alone.png").wstring(), L"Main", c.alone});
        ASSERT_EQ(alone.exitCode, 0u) << alone.output;
        // The same file names are overwritten in each case. Frame 1 must equal the single render
        // byte for byte.
        EXPECT_EQ(qftest::readFile(folder / "range-0001.png"), qftest::readFile(folder / "alone.png"));
        EXPECT_NE(qftest::readFile(folder / "range-0000.png"), qftest::readFile(folder / "alone.png"))
            << "the square moved between the frames";
    }
}

TEST(RenderCommandRangeTest, WorldsOf16And32BitsGive16BitPngsOfTheSamePicture) {
    qf::test::TempFolder folder;
    const std::wstring scene = slidingSquare(folder).wstring();
    const QfsimRun eight = runQfsim({scene, (folder / "8.png").wstring(), L"Main", L"0.3"});
    ASSERT_EQ(eight.exitCode, 0u) << eight.output;
    // The default depth writes an 8-bit PNG.
    EXPECT_EQ(pngBitDepth(folder / "8.png"), 8);
    const sim::Image reference = sim::decodeImageFile(folder / "8.png");
    for (const wchar_t* depth : {L"16", L"32"}) {
        const std::filesystem::path png = folder / (std::wstring(depth) + L".png");
        const QfsimRun run = runQfsim({scene, png.wstring(), L"Main", L"0.3", L"--depth", depth});
        SCOPED_TRACE(png.string());
        ASSERT_EQ(run.exitCode, 0u) << run.output;
        EXPECT_EQ(pngBitDepth(png), 16);
        // Deeper worlds may round differently, so up to one 8-bit step, with a little slack, is
        // allowed.
        EXPECT_LE(largestDifference(sim::decodeImageFile(png), reference), 1.01f);
    }
}

TEST(RenderCommandRangeTest, ArgumentsOutsideTheUsageAreRefused) {
    std::vector<std::vector<std::wstring>> cases = {
        {L"a.json", L"a.png", L"--frames"},          {L"a.json", L"a.png", L"--frames", L"0"},
        {L"a.json", L"a.png", L"--frames", L"2x"},   {L"a.json", L"a.png", L"--depth", L"12"},
        {L"a.json", L"a.png", L"--speed", L"2"},     {L"a.json", L"a.png", L"Main", L"0", L"--frames"},
        {L"a.json", L"--frames", L"2"},              {L"a.json", L"a.png", L"Main", L"0", L"extra"},
        {L"a.json", L"a.png", L"Main", L"1/24x"},    {L"a.json", L"a.png", L"Main", L"abc"},
    };
    // Times the host's time value can't hold at the composition's ten frames a second: the
    // first frame's, and the last of a range.
    qf::test::TempFolder folder;
    const std::wstring scene = slidingSquare(folder).wstring(), png = (folder / "never.png").wstring();
    cases.push_back({scene, png, L"Main", L"214749"});
    // The last frame of this range falls at 214740 + 99 × 0.1 = 214749.9 s, beyond the single time
    // refused above.
    cases.push_back({scene, png, L"Main", L"214740", L"--frames", L"100"});
    for (const std::vector<std::wstring>& arguments : cases) {
        const QfsimRun run = runQfsim(arguments);
        SCOPED_TRACE(run.output);
        // Every refusal exits with 2 and starts its output with the usage line.
        EXPECT_EQ(run.exitCode, 2u);
        EXPECT_THAT(run.output,
                    StartsWith("usage: qfsim render SCENE PNG [COMP [SECONDS]] [--frames N] [--depth 8|16|32]"));
    }
    // None of the refused cases writes the PNG.
    EXPECT_FALSE(std::filesystem::exists(folder / "never.png"));
}

}  // namespace
