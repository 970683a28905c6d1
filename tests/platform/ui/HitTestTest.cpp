/*
 * Checks which element receives a press and what a button does with it. There are two ways in:
 * injected pointers, which go through a frame like real input, and ClickObject, which clicks one
 * named object and returns an empty string or the reason it could not. Several tests use both on
 * the same button, so the two have to agree. Click counters are plain locals that the listeners
 * capture by reference, so a count is compared with the running total, not with the last click.
 */
#include "UiFixture.h"

namespace tv::ui::test {
namespace {

class HitTestTest : public UiFixture {
  protected:
    // The listener keeps a reference to clicks, so the caller's counter must outlive any click on
    // the button. Several buttons may share one counter.
    Button& MakeButton(Transform& parent, const std::string& name, int& clicks, glm::vec2 pos = {0, 0}) {
        Button& b = CreateButton(parent, name, name);
        RectOf(b).SetPosition(pos);
        b.onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
};

TEST_F(HitTestTest, TapClicksAndReleasingElsewhereDoesNot) {
    Canvas& canvas = NewCanvas();
    int clicks = 0;
    Button& b = MakeButton(canvas.transform(), "Play", clicks);
    Tap(CentreOf(b));
    EXPECT_EQ(clicks, 1) << "press and release inside one frame still click";

    input().InjectPointerDown(0, CentreOf(b));
    Frames(1);
    EXPECT_TRUE(b.isPressed());
    // The pointer leaves before it is released, so the release lands off the button and the press
    // ends without a click.
    input().InjectPointerMove(0, {10, 10});
    input().InjectPointerUp(0, {10, 10});
    Frames(1);
    EXPECT_EQ(clicks, 1) << "released off the button";
    EXPECT_FALSE(b.isPressed());
}

TEST_F(HitTestTest, TopMostTargetWins) {
    Canvas& low = NewCanvas("Low", 0);
    Canvas& high = NewCanvas("High", 5);
    int lowClicks = 0, highClicks = 0, laterClicks = 0;
    // Created first, but its canvas sorts above.
    Button& top = MakeButton(high.transform(), "Top", highClicks);
    Button& under = MakeButton(low.transform(), "Under", lowClicks);
    Button& sibling = MakeButton(low.transform(), "Later", laterClicks);
    RectOf(sibling).SetPosition({400, 0});
    // Created last, then moved to the front of its siblings, so it lies below 'Later' at the same
    // spot. That shows sibling order decides, not creation order; a wrong hit would raise
    // lowClicks.
    MakeButton(low.transform(), "Earlier", lowClicks, {400, 0}).transform().SetSiblingIndex(0);

    // 'Under' and 'Top' share the same position, so the tap meant for one lands on the canvas with
    // the higher order.
    Tap(CentreOf(under));
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);
    Tap(CentreOf(sibling));
    EXPECT_EQ(laterClicks, 1) << "a later sibling lies on top";
    EXPECT_EQ(lowClicks, 0);

    EXPECT_EQ(ui().ClickObject(under.gameObject()), "'Under' is covered by 'Top'");
    // With the cover inactive the same call goes through, so inactive objects no longer block.
    top.gameObject().SetActive(false);
    EXPECT_EQ(ui().ClickObject(under.gameObject()), "");
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(HitTestTest, ClickObjectReportsWhyNot) {
    Canvas& canvas = NewCanvas();
    int clicks = 0;
    Button& b = MakeButton(canvas.transform(), "Buy", clicks);
    Label& label = CreateLabel(canvas.transform(), "Caption", "text");

    EXPECT_EQ(ui().ClickObject(b.gameObject()), "");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui().ClickObject(label.gameObject()), "'Caption' does not take clicks");

    b.SetInteractable(false);
    EXPECT_EQ(ui().ClickObject(b.gameObject()), "'Buy' is not interactable");
    // The real pointer has to be refused as well, not just the direct call; the count stays at 1.
    Tap(CentreOf(b));
    EXPECT_EQ(clicks, 1);
    b.SetInteractable(true);

    auto& group = canvas.gameObject().AddComponent<CanvasGroup>();
    group.interactable = false;
    EXPECT_EQ(ui().ClickObject(b.gameObject()), "'Buy' is not interactable");
    Tap(CentreOf(b));
    EXPECT_EQ(clicks, 1) << "a non-interactable group stops clicks";
    group.interactable = true;

    b.gameObject().SetActive(false);
    EXPECT_EQ(ui().ClickObject(b.gameObject()), "'Buy' is inactive");
    b.gameObject().SetActive(true);
    // The button's own flag is on here; an inactive parent is enough to make it inactive.
    canvas.gameObject().SetActive(false);
    EXPECT_EQ(ui().ClickObject(b.gameObject()), "'Buy' is inactive");
    canvas.gameObject().SetActive(true);

    // It has a rect and a button but no canvas above it, which is reported separately from being
    // inactive.
    GameObject& loose = GameObject::Create("Loose");
    loose.AddComponent<RectTransform>();
    loose.AddComponent<Button>();
    EXPECT_EQ(ui().ClickObject(loose), "'Loose' is not on an active canvas");
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTestTest, GroupsThatDoNotBlockLetPointersThrough) {
    Canvas& canvas = NewCanvas();
    int clicks = 0;
    Button& b = MakeButton(canvas.transform(), "Under", clicks);
    // Covers the full screen and comes later, so it is on top. Being half transparent does not
    // stop it from blocking.
    Image& overlay = CreateImage(canvas.transform(), "Overlay", Color(0, 0, 0, 0.5f), {1920, 1080});
    EXPECT_EQ(ui().ClickObject(b.gameObject()), "'Under' is covered by 'Overlay'");
    EXPECT_EQ(ui().Raycast(CentreOf(b)), &overlay.gameObject());

    auto& group = overlay.gameObject().AddComponent<CanvasGroup>();
    // Three separate switches let pointers through: the group's flag, the image's raycastTarget
    // and the enabled state. Each is set back before the next is tried, so each click proves one
    // switch, which makes 3 in the end.
    group.blocksRaycasts = false;
    EXPECT_EQ(ui().ClickObject(b.gameObject()), "");
    group.blocksRaycasts = true;
    overlay.raycastTarget = false;
    EXPECT_EQ(ui().ClickObject(b.gameObject()), "");
    overlay.raycastTarget = true;
    overlay.SetEnabled(false);
    EXPECT_EQ(ui().ClickObject(b.gameObject()), "");
    EXPECT_EQ(clicks, 3);
}

TEST_F(HitTestTest, DisabledAndPressedLooks) {
    Canvas& canvas = NewCanvas();
    int clicks = 0;
    Button& b = MakeButton(canvas.transform(), "B", clicks);
    Image& face = *b.gameObject().GetComponent<Image>();
    b.SetInteractable(false);
    const DrawList& list = ui().BuildDrawList({1920, 1080});
    ASSERT_FALSE(list.vertices.empty());
    std::uint32_t maxAlpha = 0;
    // Takes the largest alpha over face and label together, so a label left opaque would give 1.0
    // rather than 0.4.
    for (const auto& v : list.vertices) maxAlpha = std::max(maxAlpha, v.rgba >> 24);
    EXPECT_NEAR(maxAlpha / 255.0f, 0.4f, 0.01f) << "the whole button, its opaque label too, fades to 40 %";

    b.SetInteractable(true);
    input().InjectPointerDown(0, CentreOf(b));
    Frames(1);
    ui().Layout();
    EXPECT_LT(face.EffectiveColor().r, face.color.r) << "pressed darkens";
    input().InjectPointerUp(0, CentreOf(b));
    Frames(1);
    ui().Layout();
    EXPECT_EQ(face.EffectiveColor(), face.color);
}

TEST_F(HitTestTest, ListenersMayRewireTheButtonWhileItClicks) {
    Canvas& canvas = NewCanvas();
    Button& back = CreateButton(canvas.transform(), "Back", "Back");
    std::vector<std::string> calls;
    back.onClick.AddListener([&] {
        calls.push_back("first");
        // Clears the list while it is being called, this listener included. Its captures must stay
        // usable until it returns, the second listener must not run any more, and the one added
        // here waits for the next click.
        back.onClick.RemoveAllListeners();
        back.onClick.AddListener([&] { calls.push_back("next screen"); });
    });
    back.onClick.AddListener([&] { calls.push_back("removed before its turn"); });
    EXPECT_EQ(ui().ClickObject(back.gameObject()), "");
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_EQ(ui().ClickObject(back.gameObject()), "");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "next screen"}));

    int id = back.onClick.AddListener([&] { calls.push_back("x"); });
    EXPECT_TRUE(back.onClick.RemoveListener(id));
    // An id works once; removing it again reports false.
    EXPECT_FALSE(back.onClick.RemoveListener(id));
}

TEST_F(HitTestTest, ClickSoundHookAndPunchOnPress) {
    Canvas& canvas = NewCanvas();
    int sounds = 0;
    ui().SetClickSoundHook([&] { ++sounds; });
    int clicks = 0;
    Button& b = MakeButton(canvas.transform(), "B", clicks);
    glm::vec2 c = CentreOf(b);
    input().InjectPointerDown(0, c);
    // Three frames is early enough to catch the scale still off its rest value.
    Frames(3);
    EXPECT_NE(b.transform().localScale(), glm::vec3(1.0f)) << "punching while pressed";
    input().InjectPointerUp(0, c);
    // Half a second lets the punch run out, so the scale can be compared exactly with 1.
    Frames(30);
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b.transform().localScale(), glm::vec3(1.0f)) << "back to rest after the punch";

    b.SetInteractable(false);
    ui().ClickObject(b.gameObject());
    EXPECT_EQ(sounds, 1) << "a disabled button is silent";
}

}  // namespace
}  // namespace tv::ui::test
