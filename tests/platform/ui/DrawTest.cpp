/*
 * Checks the geometry the UI hands to the renderer, after tweens, groups, masks and fills have had
 * their effect. A test changes components, runs time where a tween is involved, then builds the
 * draw list for a 1920 x 1080 screen and inspects its vertices or commands. Draw reduces a list to
 * bounds, largest alpha and vertex count. Centred elements lie around (960, 540), from which the
 * expected edges are worked out.
 */
#include "UiFixture.h"
#include "platform/tween/TransformTweens.h"

namespace tv::ui::test {
namespace {

class DrawTest : public UiFixture {
  protected:
    // Screen bounds and the largest alpha of every vertex drawn.
    struct Drawn {
        // Covers visible vertices only, while the vertex count below includes the transparent
        // ones.
        Rect bounds;
        float maxAlpha = 0.0f;
        std::size_t vertices = 0;
    };
    Drawn Draw() {
        const DrawList& list = ui().BuildDrawList({1920, 1080});
        Drawn d;
        // Inverted start values, so the first visible vertex sets both corners. With none visible
        // the bounds stay inverted and mean nothing; tests for empty output look at the vertex
        // count instead.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const DrawVertex& v : list.vertices) {
            // Alpha sits in the top 8 bits of the packed colour.
            if ((v.rgba >> 24) == 0) continue;  // soft rims fade to nothing
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            d.maxAlpha = std::max(d.maxAlpha, (v.rgba >> 24) / 255.0f);
        }
        d.vertices = list.vertices.size();
        d.bounds = {lo, hi - lo};
        return d;
    }
};

TEST_F(DrawTest, ScaleTweensReachTheDrawnRectangle) {
    Canvas& canvas = NewCanvas();
    Image& panel = CreateImage(canvas.transform(), "Panel", kWhite, {400, 200});
    panel.gameObject().transform().SetLocalScale({1.0f, 0.0f, 1.0f});
    EXPECT_EQ(Draw().vertices, 0u) << "a panel scaled to zero draws nothing visible";

    DOScaleY(panel.gameObject().transform(), 1.0f, 0.2f).SetEase(Ease::Linear);
    Seconds(0.1);
    // Half of the 0.2 s has passed, so the y scale is 0.5 and the height 200 * 0.5 = 100; the
    // width keeps its full 400.
    Drawn half = Draw();
    EXPECT_NEAR(half.bounds.size.y, 100.0f, 2.0f) << "halfway through the tween";
    EXPECT_NEAR(half.bounds.size.x, 400.0f, 1.0f);
    EXPECT_NEAR(half.bounds.center().y, 540.0f, 1.0f) << "grows about its pivot";
    Seconds(0.2);
    EXPECT_NEAR(Draw().bounds.size.y, 200.0f, 1.0f);
}

TEST_F(DrawTest, FadeAndColourTweensReachTheVertices) {
    Canvas& canvas = NewCanvas();
    Image& img = CreateImage(canvas.transform(), "Fade", kWhite, {100, 100});
    DOFade(img, 0.0f, 0.2f).SetEase(Ease::Linear);
    Seconds(0.1);
    EXPECT_NEAR(Draw().maxAlpha, 0.5f, 0.03f);
    Seconds(0.2);
    EXPECT_EQ(img.color.a, 0.0f);

    // The fade left the image's alpha at 0, which would hide the effect of the groups.
    img.color = kWhite;
    auto& group = canvas.gameObject().AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    auto& inner = img.gameObject().AddComponent<CanvasGroup>();
    DOFade(inner, 0.5f, 0.1f);
    Seconds(0.2);
    // Outer 0.5 times inner 0.5 gives 0.25.
    EXPECT_NEAR(Draw().maxAlpha, 0.25f, 0.01f) << "groups multiply down";

    // Both groups go back to 1, or their alpha would be mixed into the packed colour compared
    // below.
    group.alpha = 1.0f;
    inner.alpha = 1.0f;
    DOColor(img, Color(1, 0, 0, 1), 0.1f);
    Seconds(0.2);
    EXPECT_EQ(img.color, Color(1, 0, 0, 1));
    EXPECT_EQ(ui().BuildDrawList({1920, 1080}).vertices[0].rgba, PackColor({1, 0, 0, 1}));
    Destroy(img.gameObject());
    DOColor(*canvas.gameObject().AddComponent<Image>().gameObject().GetComponent<Image>(), kBlack, 0.1f);
    Seconds(0.2);  // a tween on a destroyed object dies quietly
}

TEST_F(DrawTest, MasksClipAndCommandsFollowTexturesAndClips) {
    Canvas& canvas = NewCanvas();
    CreateImage(canvas.transform(), "Back", kWhite, {100, 100});
    RectTransform& view = CreateRect(canvas.transform(), "View", {200, 100});
    view.gameObject().AddComponent<RectMask>();
    Image& inside = CreateImage(view.transform(), "Inside", kWhite, {400, 400});
    CreateLabel(view.transform(), "Text", "Hi");
    const DrawList& list = ui().BuildDrawList({1920, 1080});
    ASSERT_EQ(list.commands.size(), 3u) << "back (no clip), clipped image, clipped text";
    EXPECT_EQ(list.commands[0].texture, nullptr);
    // The 200 x 100 view is centred, so its corner is (960 - 100, 540 - 50); the clip holds corner
    // and size.
    EXPECT_EQ(list.commands[1].clip, glm::vec4(860, 490, 200, 100));
    EXPECT_NE(list.commands[2].texture, nullptr);
    EXPECT_EQ(list.commands[2].clip, list.commands[1].clip);
    std::uint32_t total = 0;
    for (const DrawCommand& c : list.commands) {
        // Commands must cover the index buffer without gaps or overlaps: each begins where the one
        // before it ended, and the sum is the whole buffer.
        EXPECT_EQ(c.indexOffset, total);
        total += c.indexCount;
    }
    EXPECT_EQ(total, list.indices.size());
    for (std::uint32_t i : list.indices) ASSERT_LT(i, list.vertices.size());

    // A pointer outside the mask does not hit what the mask hides.
    ui().Layout();
    // The 400-high image reaches down to y = 740, but the view ends at 590, so a point at 700 lies
    // on the image and outside the mask.
    EXPECT_EQ(ui().Raycast({960, 700}), nullptr);
    EXPECT_EQ(ui().Raycast({960, 540}), &inside.gameObject());
}

TEST_F(DrawTest, PanelLookAndFills) {
    Canvas& canvas = NewCanvas();
    Image& panel = CreatePanel(canvas.transform(), "Panel", {600, 400});
    std::size_t styled = Draw().vertices;
    style::ApplyButtonStyle(panel);
    panel.shadow = false;
    panel.outlineThickness = 0.0f;
    panel.cornerRadius = 0.0f;
    std::size_t plain = Draw().vertices;
    EXPECT_GT(styled, plain) << "shadow, rounded corners and accent line add geometry";
    EXPECT_EQ(plain, 8u) << "a plain rect: four corners and their soft rim";

    panel.filled = true;
    panel.fillAmount = 0.25f;
    Drawn quarter = Draw();
    // The panel spans x from 660 to 1260; a quarter of 600 is 150, starting at 660.
    EXPECT_NEAR(quarter.bounds.size.x, 150.0f, 1.0f);
    EXPECT_NEAR(quarter.bounds.min.x, 660.0f, 1.0f) << "fills from the left";
    panel.fillReversed = true;
    // Reversed, the filled part keeps to the right edge at 1260.
    EXPECT_NEAR(Draw().bounds.max().x, 1260.0f, 1.0f);
    panel.fillMethod = FillMethod::Radial360;
    panel.fillAmount = 0.25f;
    panel.fillReversed = false;
    Drawn radial = Draw();
    // A top-right quarter has nothing left of the centre x of 960 and, with y growing downwards,
    // nothing below 540.
    EXPECT_NEAR(radial.bounds.min.x, 960.0f, 1.0f)
        << "a clockwise quarter from the top is the top-right quarter";
    EXPECT_NEAR(radial.bounds.max().y, 540.0f, 1.0f);
    panel.fillAmount = 0.0f;
    // An empty fill must give no vertices at all, not a sliver or a soft rim.
    EXPECT_EQ(Draw().vertices, 0u);
}

}  // namespace
}  // namespace tv::ui::test
