// The simulated host's drawing side: what it records of a draw, the misuse it catches, and the
// picture it paints for a person to look at.
#include <fstream>
#include <iterator>

#include "assets/ImageDecoder.h"
#include "hostapi/effect_custom_ui_suite.h"
#include "simulator/facade/Simulator.h"
#include "simulator/drawbot/DisplayListPainter.h"
#include "simulator/drawbot/DrawingState.h"
#include "support/ModuleFixture.h"
#include "support/TempFolder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Asks the simulator's basic suite for the suite table named by SuiteTraits. The acquire result
// code is not checked here, so a refused suite reaches the caller as a null pointer.
template <typename Suite>
const Suite* acquire(sim::Simulator& simulator) {
    const void* table = nullptr;
    simulator.basicSuite()->AcquireSuite(SuiteTraits<Suite>::name, SuiteTraits<Suite>::version, &table);
    return static_cast<const Suite*>(table);
}

template <typename Suite>
void release(sim::Simulator& simulator) {
    simulator.basicSuite()->ReleaseSuite(SuiteTraits<Suite>::name, SuiteTraits<Suite>::version);
}

class DrawingTest : public ::testing::Test {
protected:
    // Each suite is acquired once per test, in member order, through the simulator's own basic
    // suite, before any test body runs.
    DrawingTest()
        : ui(acquire<PF_EffectCustomUISuite1>(simulator)),
          draw(acquire<DRAWBOT_DrawSuite1>(simulator)),
          supplier(acquire<DRAWBOT_SupplierSuite1>(simulator)),
          surface(acquire<DRAWBOT_SurfaceSuite1>(simulator)),
          path(acquire<DRAWBOT_PathSuite1>(simulator)) {}
    // Releases in the reverse order of acquisition. This runs after the test body, which is why
    // problems() has to screen out the not-released notices for these suites.
    ~DrawingTest() override {
        release<DRAWBOT_PathSuite1>(simulator);
        release<DRAWBOT_SurfaceSuite1>(simulator);
        release<DRAWBOT_SupplierSuite1>(simulator);
        release<DRAWBOT_DrawSuite1>(simulator);
        release<PF_EffectCustomUISuite1>(simulator);
    }

    // One draw event's supplier and surface.
    void begin() {
        // Opens a draw event on the host and keeps the context for end(). The drawing reference it
        // yields gives the supplier and surface that every test draws with.
        context = sim::beginDraw(simulator.host());
        DRAWBOT_DrawRef drawing = nullptr;
        ASSERT_EQ(ui->PF_GetDrawingReference(context, &drawing), 0);
        ASSERT_EQ(draw->GetSupplier(drawing, &made), 0);
        ASSERT_EQ(draw->GetSurface(drawing, &on), 0);
    }
    // Closes the draw event opened by begin() and hands back what the host recorded during it.
    // Objects and the supplier from this event count as ended afterwards.
    sim::DisplayList end() { return sim::endDraw(simulator.host(), context); }

    // What the host has on record against the module, but the suites this test holds.
    std::vector<std::string> problems() {
        std::vector<std::string> found;
        for (const std::string& p : simulator.hygieneProblems()) {
            // rfind at position 0 is a starts-with test, so only messages that begin with "suite
            // not released" are dropped.
            if (p.rfind("suite not released", 0) != 0) found.push_back(p);
        }
        return found;
    }

    sim::Simulator simulator;
    const PF_EffectCustomUISuite1* ui;
    const DRAWBOT_DrawSuite1* draw;
    const DRAWBOT_SupplierSuite1* supplier;
    const DRAWBOT_SurfaceSuite1* surface;
    const DRAWBOT_PathSuite1* path;
    PF_ContextH context = nullptr;
    DRAWBOT_SupplierRef made = nullptr;
    DRAWBOT_SurfaceRef on = nullptr;
};

TEST_F(DrawingTest, RecordsWhatWasDrawnWithTheObjectsItWasDrawnWith) {
    begin();
    const DRAWBOT_ColorRGBA red{1, 0, 0, 1};
    DRAWBOT_BrushRef brush = nullptr;
    DRAWBOT_PenRef pen = nullptr;
    DRAWBOT_PathRef box = nullptr;
    DRAWBOT_FontRef font = nullptr;
    ASSERT_EQ(supplier->NewBrush(made, &red, &brush), 0);
    ASSERT_EQ(supplier->NewPen(made, &red, 1.5f, &pen), 0);
    ASSERT_EQ(supplier->NewPath(made, &box), 0);
    const DRAWBOT_RectF32 rect{2, 3, 4, 5};
    // The rect and the two segments go into one path, and the display list replays them in the
    // order they were added.
    ASSERT_EQ(path->AddRect(box, &rect), 0);
    ASSERT_EQ(path->MoveTo(box, 1, 1), 0);
    ASSERT_EQ(path->LineTo(box, 9, 1), 0);
    // The same path is filled and then stroked. The recorded ops still carry its elements after
    // the path is released below.
    ASSERT_EQ(surface->FillPath(on, brush, box, kDRAWBOT_FillType_Winding), 0);
    ASSERT_EQ(surface->StrokePath(on, pen, box), 0);
    ASSERT_EQ(supplier->NewDefaultFont(made, 12, &font), 0);
    const DRAWBOT_PointF32 origin{5, 20};
    // The text is UTF-16, but the record holds it as UTF-8, so é appears as the bytes C3 A9 in the
    // expected string. The alignment, truncation mode and width 30 are kept beside it.
    ASSERT_EQ(surface->DrawString(on, brush, font, u"Zon\u00E9", &origin, kDRAWBOT_TextAlignment_Left,
                                  kDRAWBOT_TextTruncation_End, 30),
              0);
    // Releasing every object before end() keeps the not-disposed check empty. The releases are
    // logged after the creations in the objects list.
    for (DRAWBOT_ObjectRef object : {brush, pen, box, font}) ASSERT_EQ(supplier->ReleaseObject(object), 0);

    const sim::DisplayList list = end();
    EXPECT_THAT(sim::describe(list),
                ElementsAre("fill winding (1,0,0,1) rect(2,3 4x5) move(1,1) line(9,1)",
                            "stroke (1,0,0,1) 1.5 rect(2,3 4x5) move(1,1) line(9,1)",
                            "text (1,0,0,1) 12 \"Zon\xC3\xA9\" at (5,20) left end 30"));
    // Objects are numbered 1 to 4 in creation order within the draw. The same numbers name them in
    // the release entries and in the problem messages of the next test.
    EXPECT_THAT(list.objects, ElementsAre("new brush 1 (1,0,0,1)", "new pen 2 (1,0,0,1) 1.5",
                                          "new path 3", "new font 4 12", "release brush 1",
                                          "release pen 2", "release path 3", "release font 4"));
    EXPECT_THAT(problems(), ::testing::IsEmpty());
}

TEST_F(DrawingTest, CatchesObjectsLeftMisusedOrUsedAfterTheirRelease) {
    begin();
    const DRAWBOT_ColorRGBA white{1, 1, 1, 1};
    DRAWBOT_BrushRef brush = nullptr;
    DRAWBOT_PathRef shape = nullptr;
    ASSERT_EQ(supplier->NewBrush(made, &white, &brush), 0);
    ASSERT_EQ(supplier->NewPath(made, &shape), 0);
    // Brush and path are passed in swapped places on purpose. The call returns nonzero and records
    // two problems, one per misplaced argument.
    EXPECT_NE(surface->FillPath(on, shape, brush, kDRAWBOT_FillType_Winding), 0);
    // A brush given where a path function expects a path is refused the same way.
    EXPECT_NE(path->MoveTo(brush, 0, 0), 0);
    ASSERT_EQ(supplier->ReleaseObject(brush), 0);
    // A second release of the same brush is refused as use of an ended object.
    EXPECT_NE(supplier->ReleaseObject(brush), 0);
    // Once released, the brush is refused even in its right place, so no fill is recorded.
    EXPECT_NE(surface->FillPath(on, brush, shape, kDRAWBOT_FillType_Winding), 0);
    const sim::DisplayList list = end();
    // Every draw call above failed, so the display list holds no ops.
    EXPECT_TRUE(list.ops.empty());
    DRAWBOT_BrushRef late = nullptr;
    // After end() the supplier itself has ended, so creating an object from it fails.
    EXPECT_NE(supplier->NewBrush(made, &white, &late), 0);
    // This is an order-free match. The set includes the path, which was never released before
    // end().
    EXPECT_THAT(problems(),
                UnorderedElementsAre("FillPath was given the path 2 of draw 1 where a brush belongs",
                            "FillPath was given the brush 1 of draw 1 where a path belongs",
                            "MoveTo was given the brush 1 of draw 1 where a path belongs",
                            "ReleaseObject was given a drawing object (brush 1 of draw 1) that has already ended",
                            "FillPath was given a drawing object (brush 1 of draw 1) that has already ended",
                            "NewBrush was given a drawing supplier (supplier of draw 1) that has already ended",
                            "not disposed: drawing object (path 2 of draw 1)"));
    supplier->ReleaseObject(shape);
}

TEST(DisplayListPainterTest, PaintsFillsStrokesAndTextOverThePanelAndWritesAPng) {
    sim::DisplayList list;
    sim::DrawOp fill;
    fill.color = {0.16f, 0.67f, 0.88f, 1};
    fill.fillType = kDRAWBOT_FillType_Winding;
    fill.path = {{sim::PathElement::Kind::Rect, 10, 10, 6, 7}};
    sim::DrawOp stroke;
    stroke.kind = sim::DrawOp::Kind::StrokePath;
    stroke.color = {1, 1, 1, 1};
    stroke.penWidth = 2;
    stroke.path = {{sim::PathElement::Kind::MoveTo, 30, 5}, {sim::PathElement::Kind::LineTo, 30, 25}};
    sim::DrawOp text;
    text.kind = sim::DrawOp::Kind::DrawString;
    text.color = {1, 1, 0, 1};
    text.fontSize = 12;
    text.text = "Arrange the clones along a long row";
    text.origin = {40, 30};
    text.truncation = kDRAWBOT_TextTruncation_End;
    text.truncationWidth = 60;
    list.ops = {fill, stroke, text};

    // Paints into a 120 by 40 image. Pixels no op touches keep the panel background.
    const sim::PaintedImage image = sim::paintDisplayList(list, 120, 40);
    // Pixels are stored row by row, so (x, y) sits at index y times width plus x.
    auto at = [&](int x, int y) { return image.pixels[size_t(y) * image.width + x]; };
    // The point (12,13) lies inside the 6 by 7 rect at (10,10), which covers x 10 to 15 and y 10
    // to 16. The fill color scaled by 255 and rounded gives 41, 171 and 224, which are 0x29, 0xAB
    // and 0xE0, packed as 0x00RRGGBB.
    EXPECT_EQ(at(12, 13), 0x0029ABE0u);
    // This point lies on the vertical stroke from (30,5) to (30,25).
    EXPECT_EQ(at(30, 15), 0x00FFFFFFu);
    // This point lies outside all three ops.
    EXPECT_EQ(at(5, 5), sim::kPanelBackground);
    int textPixels = 0;
    // Scans x 40 to 99 over rows 18 to 33, around the baseline at y 30, for the 12-point text.
    // More than 20 changed pixels counts as text drawn.
    for (int y = 18; y < 34; ++y) {
        for (int x = 40; x < 100; ++x) textPixels += at(x, y) != sim::kPanelBackground;
    }
    EXPECT_GT(textPixels, 20);
    // A truncation width of 60 starting at x 40 ends the text at x 100, so column 110 must be
    // background in every row.
    for (int y = 0; y < 40; ++y) EXPECT_EQ(at(110, y), sim::kPanelBackground) << "cut at 100";

    qftest::TempFolder folder;
    sim::writePng(image, folder / "strip.png");
    std::ifstream file(folder / "strip.png", std::ios::binary);
    const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
    const qf::Rgba8Pixels decoded = qf::decodeRgba8(bytes);
    ASSERT_EQ(decoded.width, 120u);
    ASSERT_EQ(decoded.height, 40u);
    // The byte offset of pixel (12,13) in 4-byte RGBA rows of width 120 is (13 × 120 + 12) × 4 =
    // 6288. Its first three bytes must repeat the packed fill color checked above.
    const size_t p = (size_t(13) * 120 + 12) * 4;
    EXPECT_EQ(decoded.rgba[p], 0x29);
    EXPECT_EQ(decoded.rgba[p + 1], 0xAB);
    EXPECT_EQ(decoded.rgba[p + 2], 0xE0);
}

}  // namespace
