// Layer contexts turned into drawable parts by the loaded module: the scale artwork is
// captured at, and "object" layers as shapes and models with their materials.
#include "FrameRenderFixture.h"
#include "render/ObjectLayerParts.h"

namespace {

using qftest::bytesOf;
using qftest::Rgba8;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Fixture through which each test renders with the loaded module: start comes first, then open
// with a built scene, then renderFrame. The tests read the module's log lines, host call counts
// and shown messages through it.
class LayerPartsTest : public qftest::FrameRenderFixture {
protected:
    // The pixel at the middle of a frame of "Main", which must render.
    Rgba8 middleOfFrame() {
        // Every scene rendered through this helper has a 40 x 40 comp, so (20, 20) is its centre.
        const sim::RenderOutcome outcome = renderFrame("Main");
        // EXPECT rather than ASSERT: a failed render still hands back a pixel, and the caller's
        // colour checks then fail with their own messages.
        EXPECT_EQ(outcome.result, A_Err_NONE);
        return bytesOf(outcome.destination.get(20, 20));
    }
};

TEST_F(LayerPartsTest, ArtworkIsCapturedAtTheScaleItIsSeenWithinTheLimits) {
    start(/*qaMode=*/true);
    struct Case {
        const char* what;
        int width, height;
        std::function<void(sim::CompBuilder&, sim::LayerBuilder&)> place;
        const char* texture;
    };
    // Each expected texture size follows from the Card's size and where it is seen. At the image
    // plane a 64 x 32 card gives 64,32 with an identity matrix. Through the 1e6 zoom an 8 x 4 card
    // is held to 64 times its size, 512,256. A 20000-wide card is cut to 16384 across while its
    // height of 4 is kept.
    const Case cases[] = {
        {"at the image plane, one texel per pixel", 64, 32, [](auto&, auto&) {},
         "texture=64,32 matrix=1,0,0,0,1,0,0,0,1,"},
        {"far away, an eighth", 64, 32, [](auto&, auto& layer) { layer.threeD().position({{100, 50, 100000, 0}}); },
         "texture=8,4 "},
        {"seen through a long lens, 64 at most", 8, 4,
         [](auto& comp, auto&) {
             comp.layer("Camera").camera().position({{100, 50, -1000, 0}}).zoom({{1e6}});
         },
         "texture=512,256 "},
        {"wider than 16384 texels, cut to 16384", 20000, 4, [](auto&, auto&) {}, "texture=16384,4 "},
    };
    for (const Case& c : cases) {
        sim::SceneBuilder scene;
        scene.solid("Card", c.width, c.height, {1, 1, 1, 1});
        sim::CompBuilder main = scene.comp("Main", 200, 100);
        main.cameraDistance(1000);
        sim::LayerBuilder layer = main.layer("Card").source("Card");
        c.place(main, layer);
        open(scene);
        // logLines returns every matching line logged so far, so the count before the render lets
        // the next check find exactly the one line this render adds.
        const size_t before = logLines("texture=").size();
        ASSERT_EQ(renderFrame("Main").result, A_Err_NONE) << c.what;
        const std::vector<std::string> lines = logLines("texture=");
        ASSERT_EQ(lines.size(), before + 1) << c.what;
        // StartsWith with a trailing space after the size stops "texture=8,4 " from also matching
        // a line such as "texture=8,40". Only the first case pins the matrix as well.
        EXPECT_THAT(lines.back(), StartsWith(c.texture)) << c.what;
    }
    // None of the four renders, the cut 20000-wide one included, logs a line matching "Source
    // artwork reached".
    EXPECT_THAT(logLines("Source artwork reached"), testing::IsEmpty());
}

TEST_F(LayerPartsTest, ALayerWithNothingToCaptureGivesNoPart) {
    start(/*qaMode=*/true);
    sim::SceneBuilder scene;
    scene.comp("Main", 20, 20).layer("Words").text();
    open(scene);
    const sim::RenderOutcome outcome = renderFrame("Main");
    ASSERT_EQ(outcome.result, A_Err_NONE);
    // The text layer is still logged, but with an empty source and bounds of 0,0,0,0.
    EXPECT_THAT(logLines("layer=Words"), ElementsAre("layer=Words source= size=100,100 opacity=1.000000 bounds=0,0,0,0"));
    // Zero meshes in the mesh render line shows that the layer gave no part.
    EXPECT_THAT(logLines("mesh render"), ElementsAre(HasSubstr(" meshes=0 ")));
}

// An "object" layer facing the camera and filling the frame, lit by white ambient light
// alone so that its pixels are its colour, shaded.
sim::SceneBuilder objectScene(const std::string& mesh, const std::function<void(sim::LayerBuilder&)>& more,
                              sim::RecordFields record = {}) {
    sim::SceneBuilder scene;
    scene.solid("Card", 40, 40, {1, 1, 1, 1});
    sim::CompBuilder main = scene.comp("Main", 40, 40);
    main.layer("Ambient").light(sim::LightType::Ambient);
    // "v" and "role" are put before any caller fields. "mesh" is appended only when it is
    // non-empty, so an empty mesh leaves the record without one, and the test at 262 shows that a
    // cube is then drawn.
    record.insert(record.begin(), {{"v", "1"}, {"role", "object"}});
    if (!mesh.empty()) record.emplace_back("mesh", mesh);
    sim::LayerBuilder object = main.layer("Object").source("Card").threeD().record(record);
    // Runs after the record is set, so callers can add opacity and colour controls to the finished
    // object layer.
    more(object);
    return scene;
}

// A white object: its pixels show its parts' own colours and textures.
sim::SceneBuilder whiteObjectScene(const std::string& mesh, sim::RecordFields record) {
    // A white tint wins over any base colour, since the tint wins by the colour test's rule. A
    // white tint also leaves each part's own colour unchanged.
    return objectScene(
        mesh, [](sim::LayerBuilder& object) { object.colorControl("QF Tint", {{1, 1, 1, 1}}); }, std::move(record));
}

TEST_F(LayerPartsTest, AnObjectsColourIsItsTintElseItsBaseColourElseTheDefaultBlue) {
    start(/*qaMode=*/true);
    // The base is green and the tint red, so a red-only pixel proves that the tint was used.
    open(objectScene("plane", [](sim::LayerBuilder& object) {
        object.colorControl("QF Base Color", {{0, 1, 0, 1}}).colorControl("QF Tint", {{1, 0, 0, 1}});
    }));
    const Rgba8 tinted = middleOfFrame();
    EXPECT_GT(tinted[0], 0);
    EXPECT_EQ(tinted[1], 0) << "the tint wins";
    open(objectScene("plane", [](sim::LayerBuilder& object) { object.colorControl("QF Base Color", {{0, 1, 0, 1}}); }));
    const Rgba8 based = middleOfFrame();
    EXPECT_EQ(based[0], 0);
    EXPECT_GT(based[1], 0);
    open(objectScene("", [](sim::LayerBuilder&) {}));
    const Rgba8 plain = middleOfFrame();
    // Under white ambient light the default (0.08, 0.68, 0.9) keeps its order, blue > green > red
    // > 0, after shading.
    EXPECT_GT(plain[2], plain[1]) << "the default blue (0.08, 0.68, 0.9), on a cube";
    EXPECT_GT(plain[1], plain[0]);
    EXPECT_GT(plain[0], 0);
}

TEST_F(LayerPartsTest, AnObjectsTextureFileReplacesItsPartsTextures) {
    start(/*qaMode=*/true);
    writeFootage("blue.png", 4, 4, [](int, int) { return Rgba8{0, 0, 255, 255}; });
    // The plane is white, so any colour in the pixel can only come from the 4 x 4 blue texture
    // file.
    open(whiteObjectScene("plane", {{"texture", (footage / "blue.png").string()}}));
    const Rgba8 pixel = middleOfFrame();
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_GT(pixel[2], 0);
}

TEST_F(LayerPartsTest, AModelObjectDrawsItsImportedPartsFromAPathBesideTheProject) {
    start(/*qaMode=*/true);
    // The file holds a 2 x 2 square of two triangles in the z = 0 plane, with normal -z, using
    // material Red from square.mtl.
    std::ofstream(footage / "square.obj") << "mtllib square.mtl\nusemtl Red\n"
                                             "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nvn 0 0 -1\n"
                                             "f 1//1 2//1 3//1\nf 1//1 3//1 4//1\n";
    std::ofstream(footage / "square.mtl") << "newmtl Red\nKd 1 0 0\n";
    // The asset is named relative to the project. With the project path set to footage/show.aep,
    // "square.obj" is found in the footage folder.
    sim::SceneBuilder scene = whiteObjectScene("model", {{"asset", "square.obj"}});
    scene.projectPath((footage / "show.aep").string());
    open(scene);
    const Rgba8 pixel = middleOfFrame();
    EXPECT_GT(pixel[0], 0);
    EXPECT_EQ(pixel[1], 0);
    // Full alpha shows that the square covers the middle of the frame.
    EXPECT_EQ(pixel[3], 255);
}

// Three layers show one model: the file is looked at once a frame, not once a layer, and an
// edit between two frames shows in the second.
// What the module keeps from frame to frame is kept by exactly what it was made from: a
// record or artwork changed between two frames shows in the second, and the first comes back
// when it is back.
TEST_F(LayerPartsTest, ARecordChangedBetweenFramesShowsInTheNextFrame) {
    start(/*qaMode=*/true);
    writeFootage("blue.png", 4, 4, [](int, int) { return Rgba8{0, 0, 255, 255}; });
    writeFootage("red.png", 4, 4, [](int, int) { return Rgba8{255, 0, 0, 255}; });
    // Blue, then red, then blue again: the third frame must show blue, not the red kept from the
    // frame before it.
    for (const char* file : {"blue.png", "red.png", "blue.png"}) {
        open(whiteObjectScene("plane", {{"texture", (footage / file).string()}}));
        const Rgba8 pixel = middleOfFrame();
        // Only the first character is needed to tell the two file names apart.
        const bool blue = file[0] == 'b';
        EXPECT_EQ(pixel[0] > 0, !blue) << file;
        EXPECT_EQ(pixel[2] > 0, blue) << file;
    }
}

TEST_F(LayerPartsTest, ArtworkChangedBetweenFramesShowsInTheNextFrame) {
    start(/*qaMode=*/true);
    // Red, blue, red: going back to the first artwork must show red again.
    for (const std::array<double, 4>& color : {std::array<double, 4>{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}}) {
        sim::SceneBuilder scene;
        scene.solid("Card", 40, 40, color);
        scene.comp("Main", 40, 40).layer("Card").source("Card");
        open(scene);
        const Rgba8 pixel = middleOfFrame();
        // The expected pixel is the solid's colour at full alpha. Green is 0 in every case, and
        // 1.0 maps to 255.
        EXPECT_EQ(pixel, (Rgba8{static_cast<uint8_t>(color[0] * 255), 0, static_cast<uint8_t>(color[2] * 255), 255}));
    }
}

TEST_F(LayerPartsTest, AModelIsCheckedOnceAFrameAndAnEditShowsInTheNextFrame) {
    start(/*qaMode=*/true);
    // Rewrites both the OBJ and the MTL each time; only the diffuse colour in the MTL differs
    // between calls.
    const auto writeModel = [&](const char* diffuse) {
        std::ofstream(footage / "square.obj") << "mtllib square.mtl\nusemtl Paint\n"
                                                 "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nvn 0 0 -1\n"
                                                 "f 1//1 2//1 3//1\nf 1//1 3//1 4//1\n";
        std::ofstream(footage / "square.mtl") << "newmtl Paint\nKd " << diffuse << "\n";
    };
    writeModel("1 0 0");
    sim::SceneBuilder scene;
    scene.solid("Card", 40, 40, {1, 1, 1, 1});
    sim::CompBuilder main = scene.comp("Main", 40, 40);
    main.layer("Ambient").light(sim::LightType::Ambient);
    // Three object layers all point at the same square.obj, so one frame has three layers to
    // resolve it for.
    for (const char* name : {"Front", "Middle", "Back"}) {
        main.layer(name).source("Card").threeD().colorControl("QF Tint", {{1, 1, 1, 1}}).record(
            {{"v", "1"}, {"role", "object"}, {"mesh", "model"}, {"asset", "square.obj"}});
    }
    scene.projectPath((footage / "show.aep").string());
    open(scene);

    // Takes the call count before the render, so the difference counts only this one frame's
    // calls.
    const int pathsAsked = host().faults.callCount("AEGP_GetProjectPath");
    const Rgba8 red = middleOfFrame();
    EXPECT_EQ(host().faults.callCount("AEGP_GetProjectPath") - pathsAsked, 1) << "once for the three layers";
    EXPECT_GT(red[0], 0);
    EXPECT_EQ(red[1], 0);

    writeModel("0 1.0 0");  // a new size as well as a new time
    // No open happens between the two renders, so only the edited files can turn the pixel green.
    const Rgba8 green = middleOfFrame();
    EXPECT_EQ(green[0], 0);
    EXPECT_GT(green[1], 0);
}

TEST_F(LayerPartsTest, AnObjectIsDrawnAtItsLayersOpacityTimesItsColoursAlpha) {
    start(/*qaMode=*/true);
    struct Case {
        const char* mesh;
        double opacity;
        float tintAlpha;
        float alpha;  // seen through a cube, two faces cover each pixel: 1 - (1 - a)^2
    };
    const Case cases[] = {
        {"plane", 50, 1, 0.5f},
        {"cube", 100, 1, 1},
        {"cube", 50, 1, 0.75f},
        {"cube", 50, 0.5f, 0.4375f},
    };
    // The expected alpha is opacity times tint alpha, once for a plane and twice over for a cube.
    // For a cube at 50 % with tint alpha 0.5, a = 0.25 and 1 - 0.75^2 = 0.4375.
    for (const Case& c : cases) {
        open(objectScene(c.mesh, [&](sim::LayerBuilder& object) {
            object.opacity({{c.opacity}}).colorControl("QF Tint", {{1, 1, 1, c.tintAlpha}});
        }));
        // Rendered into a 32-bit world so that alpha is read as a float and can be compared within
        // 1e-3.
        const sim::RenderOutcome outcome = renderFrame("Main", {0, 1}, AEGP_WorldType_32);
        ASSERT_EQ(outcome.result, A_Err_NONE);
        EXPECT_NEAR(outcome.destination.get(20, 20).alpha, c.alpha, 1e-3f)
            << c.mesh << " at " << c.opacity << " % with a tint of alpha " << c.tintAlpha;
    }
}

// An object on a 200 x 100 layer far from the camera, so that perspective hardly changes
// its size, turned about y by `turn` degrees: at 90 its depth lies across the frame.
sim::SceneBuilder wideObjectScene(sim::RecordFields record, double turn) {
    sim::SceneBuilder scene;
    scene.solid("Card", 200, 100, {1, 1, 1, 1});
    sim::CompBuilder main = scene.comp("Main", 400, 300);
    // At a camera distance of 20000 the object's depth of about 200 changes its size by only about
    // 1 %.
    main.cameraDistance(20000);
    main.layer("Ambient").light(sim::LightType::Ambient);
    record.insert(record.begin(), {{"v", "1"}, {"role", "object"}});
    // The record's fields go after "v" and "role", as in objectScene. The turn is about y alone.
    main.layer("Object").source("Card").threeD().rotation(0, turn, 0).record(record);
    return scene;
}

// The width and height in pixels of the box around what `frame` covers, at least half opaque.
std::array<int, 2> coveredSize(const sim::WorldPixels& frame) {
    // The box starts out inverted, so a frame with no pixel at least half opaque gives negative
    // sizes, -width and -height, which no check near 200 or 100 can pass.
    int left = frame.width, right = -1, top = frame.height, bottom = -1;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (frame.get(x, y).alpha < 0.5f) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return {right - left + 1, bottom - top + 1};
}

TEST_F(LayerPartsTest, AnObjectSpansItsLayersWidthAndHeightAndIsAsDeepAsItIsWide) {
    start(/*qaMode=*/true);
    // An 8-vertex box from -1 to 1 on every axis, with six quad faces. It is as deep as it is
    // wide, like the cube primitive, so both should fit the layer the same way.
    std::ofstream(footage / "box.obj") << "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\n"
                                          "v -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
                                          "f 1 2 3 4\nf 5 8 7 6\nf 1 5 6 2\nf 4 3 7 8\nf 1 4 8 5\nf 2 6 7 3\n";
    const sim::RecordFields shapes[] = {{{"mesh", "cube"}}, {{"mesh", "model"}, {"asset", "box.obj"}}};
    for (const sim::RecordFields& shape : shapes) {
        for (const double turn : {0.0, 90.0}) {
            // front() of each record is its "mesh" field, so the trace shows "cube" or "model".
            SCOPED_TRACE(shape.front().second + " turned " + std::to_string(static_cast<int>(turn)) + " degrees");
            sim::SceneBuilder scene = wideObjectScene(shape, turn);
            // The project path lets the relative asset "box.obj" be found in the footage folder.
            // The cube ignores it.
            scene.projectPath((footage / "show.aep").string());
            open(scene);
            const sim::RenderOutcome outcome = renderFrame("Main");
            ASSERT_EQ(outcome.result, A_Err_NONE);
            const std::array<int, 2> size = coveredSize(outcome.destination);
            // A tolerance of 3 pixels allows for the slight perspective and for edge pixels near
            // half alpha. At 90 degrees the width seen is the object's depth.
            EXPECT_NEAR(size[0], 200, 3) << (turn == 0 ? "the layer's width" : "as deep as the layer is wide");
            EXPECT_NEAR(size[1], 100, 3) << "the layer's height";
        }
    }
}

TEST_F(LayerPartsTest, LayersTheModuleCantDrawFailTheFrameWithWhatToDo) {
    start(/*qaMode=*/false);
    struct Case {
        sim::SceneBuilder scene;
        const char* message;
    };
    // Main holds a 3D clone layer whose source is the Carrier comp rather than artwork, with a
    // clone record of variant "card".
    sim::SceneBuilder flattened;
    flattened.solid("Card", 10, 10, {1, 1, 1, 1});
    flattened.comp("Carrier", 10, 10).layer("Card").source("Card").threeD();
    flattened.comp("Main", 10, 10).layer("Clone").source("Carrier").threeD().record(
        {{"v", "1"}, {"role", "clone"}, {"variant", "card"}});
    const Case cases[] = {
        {objectScene("model", [](sim::LayerBuilder&) {}), "This object has no model file. Relink it in Kivo Drift."},
        {objectScene("pyramid", [](sim::LayerBuilder&) {}), "Unsupported primitive: pyramid"},
        {flattened,
         "AE flattened a source variant. Enable Collapse Transformations and remove effects from its composition "
         "carrier."},
    };
    for (const Case& c : cases) {
        open(c.scene);
        const sim::RenderOutcome outcome = renderFrame("Main");
        // A result of 1 fails the frame, and shown must hold just the one message for each case.
        EXPECT_EQ(outcome.result, 1) << c.message;
        EXPECT_THAT(shown(outcome), ElementsAre(c.message));
    }
}

// A plane is flat whatever its z scale, so its rule shows only in its matrix.
TEST(ObjectShape, AShapeIsScaledToTheLayerAndAsDeepAsItIsWideExceptAPlane) {
    // The depth expected along z is 200 for the cube, matching the layer's width. For the plane it
    // stays 1.
    for (const auto& [mesh, depth] : {std::pair{"cube", 200.0f}, std::pair{"plane", 1.0f}}) {
        qf::ObjectData record;
        record.emplace("mesh", mesh);
        const qf::ControlMap controls;
        qf::FrameAssets assets;
        std::vector<qf::ModelPart> parts;
        qf::appendObjectLayerParts({record, controls, 200, 100, 1, {}}, assets, parts);
        ASSERT_EQ(parts.size(), 1u);
        const qf::Matrix4& m = parts[0].transform;
        // Elements 0, 5 and 10 are the x, y and z scales, and 12, 13 and 14 the translation. A 200
        // x 100 layer is centred at (100, 50, 0).
        EXPECT_THAT((std::array{m[0], m[5], m[10], m[12], m[13], m[14]}),
                    ElementsAre(200, 100, depth, 100, 50, 0))
            << mesh;
    }
}

TEST(ObjectMaterial, MetallicAndRoughnessArePercentsWhereGivenAndNotNegative) {
    struct Case {
        qf::ControlMap controls;
        float metallic, roughness;
    };
    // The part starts at 0.25 and 0.75. A negative control leaves the part's own value. Positive
    // percents are divided by 100 and clamped to 1. A roughness of 2 % comes out as 0.045, not
    // 0.02.
    const Case cases[] = {
        {{}, 0.25f, 0.75f},
        {{{"QF Metallic", {{-5, 0, 0, 0}}}, {"QF Roughness", {{2, 0, 0, 0}}}}, 0.25f, 0.045f},
        {{{"QF Metallic", {{150, 0, 0, 0}}}, {"QF Roughness", {{250, 0, 0, 0}}}}, 1, 1},
        {{{"QF Metallic", {{40, 0, 0, 0}}}, {"QF Roughness", {{-1, 0, 0, 0}}}}, 0.4f, 0.75f},
    };
    for (const Case& c : cases) {
        qf::ModelPart part;
        part.metallic = 0.25f;
        part.roughness = 0.75f;
        qf::applyObjectMaterial(c.controls, part);
        EXPECT_FLOAT_EQ(part.metallic, c.metallic);
        EXPECT_FLOAT_EQ(part.roughness, c.roughness);
    }
}

}  // namespace
