/*
 * Checks where rects land on screen, from the canvas scale factor through anchors, pivots,
 * transforms and layout groups. The canvas tests build objects, run ui().Layout() and then read
 * screenBounds(), which is in pixels with y growing downwards, while anchored and local positions
 * grow upwards. They lay out again after a change of screen or transform, so the bounds they read
 * belong to the new state. The scale factor and PlaceIn are plain calculations and are called
 * without a canvas.
 */
#include <glm/gtc/quaternion.hpp>

#include "UiFixture.h"

namespace tv::ui::test {
namespace {

class LayoutTest : public UiFixture {};

// min is the top-left corner in screen pixels. A hundredth of a pixel absorbs float rounding from
// scales such as 2/3, and the trace text tells which of several rects in one test failed.
void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 size, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(r.min.x, min.x, 0.01f);
    EXPECT_NEAR(r.min.y, min.y, 0.01f);
    EXPECT_NEAR(r.size.x, size.x, 0.01f);
    EXPECT_NEAR(r.size.y, size.y, 0.01f);
}

TEST_F(LayoutTest, ScaleFactorPerMode) {
    struct Case {
        CanvasScaleMode mode;
        glm::vec2 screen;
        float expected;
    };
    // Against the 1920x1080 reference each axis has its own ratio: 2400x1080 gives 1.25 and 1.
    // Expand takes the smaller and Shrink the larger. MatchWidthOrHeight at 0.5 averages the
    // logarithms, so ratios of 2 and 1 give 2^0.5, about 1.414, and not the plain mean of 1.5.
    const Case cases[] = {
        {CanvasScaleMode::Expand, {1920, 1080}, 1.0f},
        {CanvasScaleMode::Expand, {1280, 720}, 2.0f / 3.0f},
        {CanvasScaleMode::Expand, {2400, 1080}, 1.0f},  // wider phone: full height, more width
        {CanvasScaleMode::Shrink, {2400, 1080}, 1.25f},
        {CanvasScaleMode::MatchWidthOrHeight, {3840, 1080}, 1.41421356f},  // log blend of 2 and 1
        {CanvasScaleMode::MatchWidthOrHeight, {1280, 720}, 2.0f / 3.0f},
        {CanvasScaleMode::ConstantPixelSize, {2400, 1080}, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Canvas::ComputeScaleFactor(c.mode, {1920, 1080}, c.screen, 0.5f), c.expected, 1e-5f)
            << static_cast<int>(c.mode) << " at " << c.screen.x << "x" << c.screen.y;
    }
    // The ratios of a 0x0 screen are both 0, which would collapse the canvas, so exactly 1 is
    // expected instead.
    EXPECT_EQ(Canvas::ComputeScaleFactor(CanvasScaleMode::Expand, {1920, 1080}, {0, 0}, 0.5f), 1.0f)
        << "a minimised window";
}

// Corner-anchored buttons stay in their corners and the whole reference area stays visible.
TEST_F(LayoutTest, AnchorsAndPivotsAcrossScreens) {
    Canvas& canvas = NewCanvas();
    // The expectations below put the safe area 48 canvas units in from the screen edges. The
    // centre rect and the bar hang off the canvas itself and ignore that inset.
    RectTransform& safe = CreateSafeArea(canvas);
    RectTransform& topLeft = CreateRect(safe.transform(), "TopLeft", {200, 100});
    // Anchored y points up, so -20 moves the button down. At 1280x720 its left edge is (48 + 10) *
    // 2/3, about 38.67 pixels.
    topLeft.SetAnchorPreset(AnchorPreset::TopLeft).SetPosition({10, -20});
    RectTransform& bottomRight = CreateRect(safe.transform(), "BottomRight", {300, 110});
    bottomRight.SetAnchorPreset(AnchorPreset::BottomRight);
    RectTransform& centre = CreateRect(canvas.transform(), "Centre", {1920, 1080});
    // Under stretched anchors the x size is added to the anchor span, so 0 means exactly as wide
    // as the canvas.
    RectTransform& bar = CreateRect(canvas.transform(), "Bar", {0, 80});
    bar.SetAnchorPreset(AnchorPreset::StretchTop);

    struct Case {
        glm::vec2 screen;
        float scale;
    };
    for (Case c : {Case{{1920, 1080}, 1.0f}, Case{{1280, 720}, 2.0f / 3.0f}, Case{{2400, 1080}, 1.0f}}) {
        SCOPED_TRACE(c.screen.x);
        SetScreen(c.screen);
        ui().Layout();
        float s = c.scale;
        ExpectRect(topLeft.screenBounds(), {(48 + 10) * s, (48 + 20) * s}, {200 * s, 100 * s}, "top left");
        ExpectRect(bottomRight.screenBounds(), {c.screen.x - (48 + 300) * s, c.screen.y - (48 + 110) * s},
                   {300 * s, 110 * s}, "bottom right");
        // At 2400x1080 this rect is 1920 pixels wide and centred, leaving 240 free on either side.
        // Its height fills the screen in all three cases.
        Rect full = centre.screenBounds();
        EXPECT_GE(full.min.x, -0.01f) << "the reference area is never cut";
        EXPECT_LE(full.max().x, c.screen.x + 0.01f);
        EXPECT_NEAR(full.size.y, c.screen.y, 0.01f);
        ExpectRect(bar.screenBounds(), {0, 0}, {c.screen.x, 80 * s}, "bar");
    }
}

TEST_F(LayoutTest, PlacementFollowsAnchorsPivotAndSizeDelta) {
    RectTransform rt;
    Rect parent{{-100, -50}, {200, 100}};
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0.5f};
    rt.pivot = {0, 1};
    rt.sizeDelta = {-20, 10};
    rt.anchoredPosition = {5, 0};
    // The anchors span x -100..100 and y -50..0 of the parent. Adding sizeDelta gives 200 - 20 =
    // 180 by 50 + 10 = 60. Pivot (0, 1) picks the span's corner (-100, 0), and the offset of 5
    // moves it to (-95, 0).
    auto p = rt.PlaceIn(parent);
    EXPECT_EQ(p.size, glm::vec2(180, 60));
    EXPECT_EQ(p.pivotPosition, glm::vec2(-95, 0))
        << "pivot at the top left of the anchor span, plus the offset";
    // 200 - 500 would be -300, which is clamped to 0.
    rt.sizeDelta = {-500, 0};
    EXPECT_EQ(rt.PlaceIn(parent).size.x, 0.0f) << "never a negative size";
}

TEST_F(LayoutTest, TransformScaleRotationAndOffsetApply) {
    Canvas& canvas = NewCanvas();
    RectTransform& rt = CreateRect(canvas.transform(), "Box", {200, 100});
    rt.gameObject().transform().SetLocalScale({0.5f, 2.0f, 1.0f});
    ui().Layout();
    ExpectRect(rt.screenBounds(), {960 - 50, 540 - 100}, {100, 200}, "scaled about the pivot");

    rt.gameObject().transform().SetLocalScale({1, 1, 1});
    rt.gameObject().transform().SetLocalPosition({30, 40, 0});
    ui().Layout();
    EXPECT_NEAR(rt.screenCenter().x, 990.0f, 0.01f);
    EXPECT_NEAR(rt.screenCenter().y, 500.0f, 0.01f) << "local y up is screen y down";

    // Back to the centre first, so that the rotation alone decides the bounds.
    rt.gameObject().transform().SetLocalPosition({0, 0, 0});
    rt.gameObject().transform().SetLocalEulerAngles({0, 0, 90});
    ui().Layout();
    ExpectRect(rt.screenBounds(), {960 - 50, 540 - 100}, {100, 200}, "quarter turn");
    // The hit test follows the rotated box, which reaches 100 pixels up and 50 sideways from the
    // centre. Without the rotation both answers would be the other way round.
    EXPECT_TRUE(rt.ContainsScreenPoint({960, 540 - 90}));
    EXPECT_FALSE(rt.ContainsScreenPoint({960 + 90, 540}));
}

TEST_F(LayoutTest, LayoutGroupsPlaceChildren) {
    Canvas& canvas = NewCanvas();
    RectTransform& row = CreateRect(canvas.transform(), "Row", {1000, 200});
    auto& h = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    h.spacing = 10;
    h.padding = {20, 20, 0, 0};
    h.childAlignment = Alignment::Left;
    RectTransform& a = CreateRect(row.transform(), "A", {100, 50});
    RectTransform& hidden = CreateRect(row.transform(), "Hidden", {100, 50});
    hidden.gameObject().SetActive(false);
    RectTransform& b = CreateRect(row.transform(), "B", {200, 80});
    ui().Layout();
    // Row spans x 460..1460, y 440..640 on screen.
    ExpectRect(a.screenBounds(), {480, 540 - 25}, {100, 50}, "first");
    // The row starts at 460, so padding puts A at 480..580 and spacing puts B at 590. Had the
    // hidden child counted, B would start at 700.
    ExpectRect(b.screenBounds(), {590, 540 - 40}, {200, 80}, "inactive children take no room");

    RectTransform& grid = CreateRect(canvas.transform(), "Grid", {420, 10});
    grid.SetAnchorPreset(AnchorPreset::TopLeft);
    auto& g = grid.gameObject().AddComponent<GridLayoutGroup>();
    g.cellSize = {100, 50};
    g.spacing = {10, 5};
    g.fitContent = true;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 6; ++i) cells.push_back(&CreateRect(grid.transform(), "Cell", {1, 1}));
    ui().Layout();
    // n columns need 110n - 10 units: 320 for three and 430 for four, so 420 is ten short of a
    // fourth.
    EXPECT_EQ(g.ColumnCount(420), 3);
    EXPECT_EQ(g.ColumnCount(430), 4) << "a cell fits exactly";
    // Index 4 in three columns is row 1, column 1: x = 100 + 10 and y = 50 + 5. The cell size
    // replaces the 1x1 the children were made with.
    ExpectRect(cells[4]->screenBounds(), {110, 55}, {100, 50}, "second row, second column");
    EXPECT_NEAR(grid.size().y, 105.0f, 0.01f) << "fits its two rows";
}

}  // namespace
}  // namespace tv::ui::test
