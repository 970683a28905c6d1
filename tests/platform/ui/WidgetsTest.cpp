/*
 * Drives the stock widgets through their setters and through simulated pointer, key and text
 * input. Each test adds listeners that append to a local vector, so it can tell both what was
 * reported and how often. The shared contract is that a setter clamps first and notifies only if
 * the stored value changed, while the WithoutNotify variants stay silent. Visual parts such as
 * handles, checkmarks and placeholders follow on a later frame, which is why a Frames(1) comes
 * before they are read.
 */
#include "UiFixture.h"

namespace tv::ui::test {
namespace {

class WidgetsTest : public UiFixture {};

TEST_F(WidgetsTest, SliderNotifiesOnEveryChangeAndOnlyThen) {
    Canvas& canvas = NewCanvas();
    Slider& s = CreateSlider(canvas.transform(), "Gloss", {600, 60});
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    s.SetValue(0.25f);
    s.SetValue(0.25f);  // same: silent
    s.SetValueWithoutNotify(0.5f);
    s.SetValue(7.0f);  // clamped to 1
    s.SetValue(1.0f);  // already 1
    // The silent 0.5 in between does not show up, and 7 is reported as the clamped 1, not as the
    // value passed in.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f}));

    s.SetRange(0.0f, 10.0f);
    s.SetWholeNumbers(true);
    // Whole numbers round to the nearest, so 3.4 becomes 3.
    s.SetValue(3.4f);
    EXPECT_EQ(s.value(), 3.0f);
    // The stored 3 now lies below the range and moves up to 5. This counts as a change, so
    // listeners hear about it.
    s.SetRange(5.0f, 10.0f);  // re-clamps the value and says so
    EXPECT_EQ(s.value(), 5.0f);
    EXPECT_EQ(seen.back(), 5.0f);
    s.SetValue(std::nanf(""));
    EXPECT_EQ(s.value(), 5.0f) << "NaN reads as the minimum";

    // A drag sets the value from the pointer; a press alone already moves it.
    s.SetRange(0.0f, 1.0f);
    s.SetWholeNumbers(false);
    s.SetValueWithoutNotify(0.0f);
    // Cleared after the reset, so that the first entry below can only come from the press.
    seen.clear();
    ui().Layout();
    Rect r = RectOf(s).screenBounds();
    glm::vec2 y{0, r.center().y};
    // The handle's centre travels on a track inset by 30 pixels at either end. The slider is 600
    // wide, which leaves 540: a quarter is 30 + 135 = 165 from the left edge and three quarters 30
    // + 405 = 435.
    Drag({r.min.x + 30 + 0.25f * (r.size.x - 60), y.y}, {r.min.x + 30 + 0.75f * (r.size.x - 60), y.y});
    EXPECT_NEAR(s.value(), 0.75f, 0.01f);
    ASSERT_FALSE(seen.empty());
    // The first report is already at 0.25, where the pointer went down, before any movement.
    EXPECT_NEAR(seen.front(), 0.25f, 0.01f);
    Frames(1);
    EXPECT_NEAR(RectOf(*s.handleRect).anchorMin.x, 0.75f, 0.01f) << "the handle follows";

    s.SetInteractable(false);
    // A tap on the middle would set 0.5 if the slider still took input.
    Tap(r.center());
    EXPECT_NEAR(s.value(), 0.75f, 0.01f);
}

TEST_F(WidgetsTest, DropdownValueRulesAndTheOpenList) {
    Canvas& canvas = NewCanvas();
    Dropdown& d = CreateDropdown(canvas.transform(), "Quality", {"Low", "Medium", "High"});
    std::vector<int> seen;
    d.onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    EXPECT_EQ(d.captionText->text(), "Low");

    d.SetValue(2);
    d.SetValue(2);
    // 99 clamps to the last index, 2, which is already the value, so there is no third report.
    d.SetValue(99);  // clamped: still 2
    d.SetValueWithoutNotify(1);
    EXPECT_EQ(seen, std::vector<int>{2});
    EXPECT_EQ(d.captionText->text(), "Medium");
    // The value drops from 1 to 0 because only one option is left. This happens silently, as the
    // list of reports further down shows.
    d.SetOptions({"Only"});
    EXPECT_EQ(d.value(), 0) << "a shorter list never leaves the value past its end";
    EXPECT_EQ(d.captionText->text(), "Only");
    d.SetOptions({"Low", "Medium", "High"});
    d.RefreshShownValue();

    // ClickObject sends a click the way a user would and reports as text why it could not, so a
    // failure here explains itself.
    EXPECT_EQ(ui().ClickObject(d.gameObject()), "");
    ASSERT_TRUE(d.isExpanded());
    // The item objects belong to the open list, so the lookup comes after the click that expands
    // it.
    GameObject* item = d.ItemObject(2);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(ui().ClickObject(*item), "");
    EXPECT_FALSE(d.isExpanded());
    EXPECT_EQ(d.value(), 2);
    // Picking item 2 is a real change from 0 and is reported, although 2 was also the last value
    // reported before.
    EXPECT_EQ(seen, (std::vector<int>{2, 2})) << "0 then back to 2 happened without notify";
    Frames(1);

    // A click beside the list closes it without changing anything.
    EXPECT_EQ(ui().ClickObject(d.gameObject()), "");
    ASSERT_TRUE(d.isExpanded());
    // A corner of the screen, away from both the dropdown and its list.
    Tap({20, 20});
    EXPECT_FALSE(d.isExpanded());
    EXPECT_EQ(d.value(), 2);
    Frames(1);
    d.SetInteractable(false);
    EXPECT_EQ(ui().ClickObject(d.gameObject()), "'Quality' is not interactable");
    EXPECT_FALSE(d.isExpanded());
}

TEST_F(WidgetsTest, InputFieldTypingLimitsAndEndOfEdit) {
    Canvas& canvas = NewCanvas();
    InputField& f = CreateInputField(canvas.transform(), "Plate", "Type here");
    f.characterLimit = 6;
    std::vector<std::string> changes, ends;
    f.onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    f.onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });
    std::vector<bool> keyboard;
    // The hook tells the platform when to show its on-screen keyboard: on when the field gains
    // focus, off when the edit ends.
    ui().SetTextInputHook([&](bool on) { keyboard.push_back(on); });

    input().InjectText("ignored");  // not focused yet
    Frames(1);
    EXPECT_EQ(f.text(), "");
    EXPECT_EQ(ui().ClickObject(f.gameObject()), "");
    EXPECT_TRUE(f.isFocused());
    input().InjectText("İSTANBUL");
    Frames(1);
    // Eight characters are typed and six kept. They take seven bytes, so a limit in bytes would
    // have cut one letter too many.
    EXPECT_EQ(f.text(), "İSTANB") << "the limit counts characters, not bytes";
    // Takes away the B and leaves five characters, which makes room for exactly one more.
    input().InjectKey(SDL_SCANCODE_BACKSPACE, true);
    Frames(1);
    input().InjectKey(SDL_SCANCODE_BACKSPACE, false);
    input().InjectText("ş\n");
    Frames(1);
    EXPECT_EQ(f.text(), "İSTANş") << "backspace removes one whole character; a newline is dropped";
    input().InjectKey(SDL_SCANCODE_RETURN, true);
    Frames(1);
    input().InjectKey(SDL_SCANCODE_RETURN, false);
    EXPECT_FALSE(f.isFocused());
    // One report for the whole edit, not one per key.
    EXPECT_EQ(ends, std::vector<std::string>{"İSTANş"});
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));

    // Escape ends the edit and restores what was there.
    ui().ClickObject(f.gameObject());
    input().InjectText("x");
    Frames(1);
    input().InjectKey(SDL_SCANCODE_ESCAPE, true);
    Frames(1);
    EXPECT_EQ(f.text(), "İSTANş");
    EXPECT_EQ(ends.back(), "İSTANş");

    // A tap elsewhere ends the edit too.
    ui().ClickObject(f.gameObject());
    // The tap lands outside the field, which takes the focus away.
    Tap({10, 10});
    EXPECT_FALSE(f.isFocused());

    // Empties what the typing above recorded, so the single entry expected below belongs to
    // SetText.
    changes.clear();
    f.SetText("<b>AB</b>");
    EXPECT_EQ(changes.size(), 1u);
    // The limit applies to text set from code too, and it cuts through the closing tag because
    // tags are ordinary characters here.
    EXPECT_EQ(f.text(), "<b>AB<") << "clipped to six characters";
    Frames(1);
    EXPECT_FALSE(f.textComponent->richText) << "typed text is shown as typed";
    EXPECT_FALSE(f.placeholder->enabled());
    // Clears the field without a report; the placeholder still has to come back on the next frame.
    f.SetTextWithoutNotify("");
    Frames(1);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_TRUE(f.placeholder->enabled());
}

TEST_F(WidgetsTest, NumberCounterCountsToItsValue) {
    Canvas& canvas = NewCanvas();
    NumberCounter& c = CreateNumberCounter(canvas.transform(), "Prize");
    // Puts a comma before a digit when the digits left from there on are a multiple of three. For
    // 2500 that is at i = 1, with three left, giving 2,500. The test on i keeps a comma from
    // leading a number such as 250.
    c.formatter = [](long long v) {
        std::string s = std::to_string(v), out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (i && (s.size() - i) % 3 == 0) out += ',';
            out += s[i];
        }
        return out;
    };
    Label& label = *c.gameObject().GetComponent<Label>();
    c.SetValueInstant(0);
    c.SetValue(2500);
    // value() is the target and changes at once; shownValue() is what the label has counted to so
    // far.
    EXPECT_EQ(c.value(), 2500);
    Frames(10);
    EXPECT_GT(c.shownValue(), 0);
    EXPECT_LT(c.shownValue(), 2500);
    EXPECT_TRUE(c.isCounting());
    Seconds(0.5);
    EXPECT_FALSE(c.isCounting());
    EXPECT_EQ(label.text(), "2,500");

    c.SetValue(5000);  // counts on from what it shows
    // After one frame the count must not have fallen back below the 2500 on display.
    Frames(1);
    EXPECT_GE(c.shownValue(), 2500);
    c.SetLabelText("5,000$");
    EXPECT_EQ(label.text(), "5,000$");
    c.SetValueInstant(7);
    // Enough frames for a leftover count to overwrite the 7, had the instant set not ended it.
    Frames(40);
    EXPECT_EQ(label.text(), "7");
}

TEST_F(WidgetsTest, NumberCounterLabelTextStopsARunningCount) {
    // The bank sets its value (counting from 0) and then its text at once on opening.
    Canvas& canvas = NewCanvas();
    NumberCounter& c = CreateNumberCounter(canvas.transform(), "Bank");
    Label& label = *c.gameObject().GetComponent<Label>();
    c.SetValueInstant(0);
    c.SetValue(2500);
    // Just far enough to be in the middle of the count when the text is set.
    Frames(3);
    ASSERT_TRUE(c.isCounting());
    c.SetLabelText("2,500");
    EXPECT_FALSE(c.isCounting());
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        // Checked on each frame, because a count still running would replace the text on the next
        // one. The assert stops at the first frame that goes wrong.
        ASSERT_EQ(label.text(), "2,500") << "frame " << i;
    }
    EXPECT_EQ(c.value(), 2500);
    // Cutting the count short also moves the shown number to the target, which is where the next
    // count begins.
    EXPECT_EQ(c.shownValue(), 2500);

    c.SetValue(2600);  // the next count starts from the value, not from where the last was cut off
    Frames(1);
    EXPECT_GE(c.shownValue(), 2500);
    Seconds(0.5);
    // No formatter is set on this counter, so the digits come out without a comma.
    EXPECT_EQ(label.text(), "2600");
}

TEST_F(WidgetsTest, ColorPickerKeepsEightBitsPerChannel) {
    Canvas& canvas = NewCanvas();
    ColorPicker& p = CreateColorPicker(canvas.transform(), "Picker");
    std::vector<Color> live, done;
    p.Open(
        {0.5f, 0.2f, 0.9999f, 0.3f}, "Body", [&](Color c) { live.push_back(c); },
        [&](Color c) { done.push_back(c); }, false);
    // 0.5 * 255 = 127.5 rounds up to 128, 0.2 * 255 is 51, and 0.9999 * 255 = 254.97 becomes 255.
    // The alpha of 0.3 passed in is replaced by 1.
    EXPECT_EQ(p.color(), Color(128 / 255.0f, 51 / 255.0f, 1.0f, 1.0f))
        << "rounded to k/255; alpha off means opaque";

    struct Case {
        float value;
        int byte;
    };
    // The values sit on both sides of the rounding points: 0.499 * 255 = 127.2 gives 127 and 0.501
    // * 255 = 127.8 gives 128. Values outside 0..1 are clamped first.
    for (Case c :
         {Case{0.0f, 0}, Case{1.0f, 255}, Case{0.5f, 128}, Case{0.501f, 128}, Case{0.499f, 127},
          Case{1.0f / 255.0f * 0.49f, 0}, Case{1.0f / 255.0f * 0.51f, 1}, Case{-3.0f, 0}, Case{7.0f, 255}}) {
        EXPECT_EQ(ColorPicker::Quantize({c.value, 0, 0, 1}).r, c.byte / 255.0f) << c.value;
    }
    // NaN must not reach the conversion to an integer, where the result would be undefined; it
    // becomes 0.
    EXPECT_EQ(ColorPicker::Quantize({std::nanf(""), 0, 0, 1}).r, 0.0f);

    p.Pick(ColorPicker::Area::SaturationValue, {1.0f, 1.0f});
    // One report after one pick: opening the picker did not call the live callback.
    ASSERT_EQ(live.size(), 1u);
    for (int i = 0; i < 4; ++i) {
        // Scaled back to 0..255, a quantized channel has to be a whole number.
        float k = live[0][i] * 255.0f;
        EXPECT_FLOAT_EQ(k, std::round(k)) << "every reported channel is k/255";
    }
    std::size_t before = live.size();
    p.Pick(ColorPicker::Area::SaturationValue, {1.0f, 1.0f});
    EXPECT_EQ(live.size(), before) << "no callback when the 8-bit colour did not change";
    p.Pick(ColorPicker::Area::Alpha, {0.5f, 0.5f});
    EXPECT_EQ(p.color().a, 1.0f) << "alpha stays opaque while off";

    p.SetAlphaEnabled(true);
    p.SetAlpha(0.5f);
    EXPECT_EQ(p.color().a, 128 / 255.0f);
    // Sends the current colour to the live callback on request, even when nothing has changed.
    p.ReportCurrentColor();
    EXPECT_EQ(live.back(), p.color());

    // Dragging across the hue bar reaches the picker through the UI.
    before = live.size();
    ui().Layout();
    Transform* hue = p.transform().Find("Hue");
    ASSERT_NE(hue, nullptr);
    Rect bar = hue->gameObject().GetComponent<RectTransform>()->screenBounds();
    // Dragged from five pixels above the bottom to five below the top, so both ends lie inside the
    // bar. Hue rises towards the top, which is why it ends above 0.9.
    Drag({bar.center().x, bar.max().y - 5}, {bar.center().x, bar.min.y + 5});
    EXPECT_GT(live.size(), before);
    EXPECT_GT(p.hsv().x, 0.9f);

    EXPECT_EQ(ui().ClickObject(p.transform().Find("Done")->gameObject()), "");
    // The done callback runs once, with the final colour, and the picker then hides itself.
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], p.color());
    EXPECT_FALSE(p.gameObject().activeSelf());
}

TEST_F(WidgetsTest, ToggleFlipsAndShowsItsCheckmark) {
    Canvas& canvas = NewCanvas();
    Toggle& t = CreateToggle(canvas.transform(), "Traffic");
    std::vector<bool> seen;
    t.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    ui().ClickObject(t.gameObject());
    Frames(1);
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(t.graphic->enabled());
    // Already on after the click, so this is silent, as is the next call. Only the click itself is
    // in the list.
    t.SetIsOn(true);
    t.SetIsOnWithoutNotify(false);
    Frames(1);
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_FALSE(t.graphic->enabled());
}

}  // namespace
}  // namespace tv::ui::test
