// Toasts and the back press: what the player sees when something is not available, and Esc closing the
// open list before the screen behind it goes back.
#include "UiFixture.h"
#include "platform/ui/Toast.h"

namespace tv::ui::test {
namespace {

class FeedbackTest : public UiFixture {
  protected:
    CanvasGroup* ToastOn(Canvas& canvas) {
        Transform* t = canvas.transform().Find("Toast");
        return t ? t->gameObject().GetComponent<CanvasGroup>() : nullptr;
    }
    void PressBack() {
        input().InjectKey(SDL_SCANCODE_ESCAPE, true);
        Frames(1);
        input().InjectKey(SDL_SCANCODE_ESCAPE, false);
    }
};

TEST_F(FeedbackTest, ToastShowsOnTheTopCanvasFadesAndGoesAwayWhilePaused) {
    Canvas& low = NewCanvas("Low", 5);
    Canvas& high = NewCanvas("High", 50);
    Canvas& later = NewCanvas("LaterSameOrder", 50);
    Button& behind = CreateButton(low.transform(), "Behind", "OK");
    (void)high;
    engine().time().timeScale = 0.0;  // the pause menu stops game time; the toast must still run

    ShowToast("Video not available, try again later", 1.0f);
    CanvasGroup* toast = ToastOn(later);
    ASSERT_NE(toast, nullptr) << "the later-created of two equal top canvases is drawn on top";
    EXPECT_EQ(ToastOn(low), nullptr);
    Label* text = toast->gameObject().GetComponentInChildren<Label>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Video not available, try again later");
    EXPECT_FLOAT_EQ(toast->alpha, 0.0f) << "fades in, never pops";

    Seconds(0.5);
    EXPECT_NEAR(toast->alpha, 1.0f, 1e-3f);
    ui().Layout();
    EXPECT_TRUE(text->Layout().fits);
    EXPECT_EQ(ui().ClickObject(behind.gameObject()), "") << "a toast never takes the tap meant for below";

    // A second toast replaces the first instead of stacking on it.
    ShowToast("Second", 1.0f);
    Frames(1);
    int toasts = 0;
    for (std::size_t i = 0; i < later.transform().childCount(); ++i) {
        if (later.transform().GetChild(i).gameObject().name() == "Toast") ++toasts;
    }
    EXPECT_EQ(toasts, 1);

    Seconds(1.2);
    EXPECT_EQ(ToastOn(later), nullptr) << "gone after its time plus the fade, on unscaled time";
}

TEST_F(FeedbackTest, ToastWithoutAnEngineOrCanvasDoesNothing) {
    tv::test::LogCapture log;
    ShowToast("nobody sees this");  // no canvas yet
    Frames(1);
    EXPECT_EQ(log.errorCount(), 0);
    engine_.reset();
    ShowToast("no engine at all");
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(FeedbackTest, BackClosesTheOpenDropdownAndSaysItUsedThePress) {
    Canvas& canvas = NewCanvas();
    Dropdown& d = CreateDropdown(canvas.transform(), "Language", {"English", "Deutsch"});
    InputField& field = CreateInputField(canvas.transform(), "Plate", "Enter plate");
    RectOf(field).SetPosition({0.0f, 300.0f});

    PressBack();
    EXPECT_FALSE(ui().ConsumeBack()) << "nothing open: the screen goes back";

    d.Show();
    ASSERT_TRUE(d.isExpanded());
    input().InjectKey(SDL_SCANCODE_ESCAPE, true);
    Frames(1);
    EXPECT_FALSE(d.isExpanded());
    EXPECT_TRUE(ui().ConsumeBack());
    EXPECT_TRUE(ui().ConsumeBack()) << "every caller of that frame hears it";
    input().InjectKey(SDL_SCANCODE_ESCAPE, false);
    Frames(1);
    EXPECT_FALSE(ui().ConsumeBack()) << "only for the frame of the press";

    PressBack();
    EXPECT_FALSE(ui().ConsumeBack()) << "the closed list does not swallow the next press";

    // A text field being edited takes the press to cancel its edit.
    EXPECT_EQ(ui().ClickObject(field.gameObject()), "");
    Frames(1);
    ASSERT_EQ(ui().focused(), &field);
    input().InjectKey(SDL_SCANCODE_ESCAPE, true);
    Frames(1);
    EXPECT_TRUE(ui().ConsumeBack());
    EXPECT_EQ(ui().focused(), nullptr);
}

}  // namespace
}  // namespace tv::ui::test
