/*
 * Drives a ScreenStack through pushes, pops, the back button and Escape, with screens built the
 * way the stack expects them. The fixture wires one stack to a back button, a settings object and
 * a header callback, and records which screens were asked to go back. Going back by button, key or
 * Back() runs a screen's onBack, which notes the name and then pops it; a direct Pop leaves no
 * note. Panel tweens need frames to run, while the stack's own bookkeeping is checked straight
 * after each call.
 */
#include "platform/ui/ScreenStack.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/InputField.h"

namespace tv::ui::test {
namespace {

class ScreenStackTest : public UiFixture {
  protected:
    // The back button starts hidden and the settings object shown, which is the state of the home
    // screen. The tests expect the stack to swap the two when a full screen opens and to swap them
    // back when it closes.
    ScreenStackTest() {
        Canvas& canvas = NewCanvas();
        back = &CreateButton(canvas.transform(), "backButton", "", {100.0f, 100.0f});
        back->gameObject().SetActive(false);
        settings = &GameObject::Create("settingsButton");
        stack = &GameObject::Create("screens").AddComponent<ScreenStack>();
        stack->SetBackButton(Ref<Button>(*back), Ref<GameObject>(*settings));
        stack->homeHeaderKey = "home";
        // The header arrives as a key, not as display text, and is kept so that tests can compare
        // it.
        stack->setHeader = [this](const std::string& key) { header = key; };
    }
    // A hidden root with a panel child scaled shut, as the screens are built.
    ScreenDef Screen(const std::string& name, bool popup, const std::string& title = "") {
        GameObject& root = GameObject::Create(name);
        GameObject& panel = GameObject::Create(name + "Panel", &root.transform());
        // Only y is 0, so the opening tween has a height to grow from while the width stays put.
        panel.transform().SetLocalScale({1.0f, 0.0f, 1.0f});
        root.SetActive(false);
        ScreenDef d;
        d.name = name;
        d.root = Ref<GameObject>(root);
        d.panel = Ref<GameObject>(panel);
        // Target scale and seconds: open reaches 1 in 0.2 s, close reaches 0 in 0.1 s. The waits
        // in the tests are chosen around these two times.
        d.open = {1.0f, 0.2f, {}};
        d.close = {0.0f, 0.1f, {}};
        d.popup = popup;
        d.headerKey = title;
        // The stack leaves the closing to the screen, so onBack has to call Pop itself or the
        // screen would stay open. The name is copied into the lambda, as the parameter is gone by
        // the time it runs.
        d.onBack = [this, name] {
            closed.push_back(name);
            stack->Pop(name);
        };
        return d;
    }
    static bool Shown(const ScreenDef& d) { return d.root->activeSelf(); }
    static float ScaleY(const ScreenDef& d) { return d.panel->transform().localScale().y; }

    Button* back = nullptr;
    GameObject* settings = nullptr;
    ScreenStack* stack = nullptr;
    std::string header;
    std::vector<std::string> closed;
};

TEST_F(ScreenStackTest, BackButtonShowsWithOneListenerWhileAFullScreenIsOpen) {
    ScreenDef upgrade = Screen("upgrade", false, "Upgrade");
    ScreenDef bank = Screen("bank", true);
    stack->Push(bank);
    EXPECT_FALSE(back->gameObject().activeSelf()) << "a pop-up leaves the back button alone";
    EXPECT_EQ(header, "");
    // Popped directly, so "bank" does not show up in closed further down.
    stack->Pop("bank");
    stack->Push(upgrade);
    EXPECT_TRUE(back->gameObject().activeSelf());
    EXPECT_FALSE(settings->activeSelf());
    EXPECT_EQ(back->onClick.listenerCount(), 1);
    EXPECT_EQ(header, "Upgrade");
    stack->Push(upgrade);  // opened again: still one entry and one listener
    // No frame has run since bank was popped, so this also shows that an entry leaves the stack at
    // once and does not wait for its close tween.
    EXPECT_EQ(stack->depth(), 1u);
    EXPECT_EQ(back->onClick.listenerCount(), 1);

    // The button's single listener leads to the top screen's onBack, the same path a click takes.
    back->onClick.Invoke();
    EXPECT_EQ(closed, std::vector<std::string>{"upgrade"});
    EXPECT_FALSE(back->gameObject().activeSelf());
    EXPECT_TRUE(settings->activeSelf());
    EXPECT_EQ(back->onClick.listenerCount(), 0);
    EXPECT_EQ(header, "home");
}

TEST_F(ScreenStackTest, BackClosesTheTopMostFirstAndNothingOnHome) {
    ScreenDef upgrade = Screen("upgrade", false, "Upgrade");
    ScreenDef bank = Screen("bank", true);
    ScreenDef confirm = Screen("confirm", true);
    stack->Push(upgrade);
    stack->Push(bank);
    stack->Push(confirm);
    EXPECT_TRUE(stack->Back());
    EXPECT_TRUE(stack->Back());
    EXPECT_TRUE(stack->Back());
    // With nothing open, Back() returns false and calls no onBack, so closed keeps its three
    // names.
    EXPECT_FALSE(stack->Back());
    EXPECT_EQ(closed, (std::vector<std::string>{"confirm", "bank", "upgrade"}));

    // A screen closed by its own button leaves the stack wherever it lies.
    stack->Push(upgrade);
    stack->Push(bank);
    // upgrade lies below bank here. Removing it from the middle hides the back button, since only
    // a pop-up remains, and a second Pop of the same name finds nothing.
    EXPECT_TRUE(stack->Pop("upgrade"));
    EXPECT_FALSE(stack->Pop("upgrade"));
    EXPECT_FALSE(back->gameObject().activeSelf());
    EXPECT_EQ(stack->Top()->name, "bank");
}

TEST_F(ScreenStackTest, PanelsTweenOpenAndTheRootHidesAfterTheCloseTween) {
    ScreenDef mode = Screen("mode", true);
    bool opened = false;
    mode.onOpened = [&] { opened = true; };
    stack->Push(mode);
    EXPECT_TRUE(Shown(mode));
    // Halfway through the 0.2 s tween: the panel is visibly growing, but onOpened must wait for
    // the end. The next 0.15 s carry it past that point.
    Seconds(0.1);
    EXPECT_GT(ScaleY(mode), 0.1f);
    EXPECT_FALSE(opened);
    Seconds(0.15);
    EXPECT_FLOAT_EQ(ScaleY(mode), 1.0f);
    EXPECT_TRUE(opened);

    stack->Pop("mode");
    EXPECT_TRUE(Shown(mode)) << "shown while its panel eases shut";
    Seconds(0.15);
    EXPECT_FALSE(Shown(mode));
    EXPECT_FLOAT_EQ(ScaleY(mode), 0.0f);

    ScreenDef snap = Screen("snap", false, "Snap");
    snap.close = {0.0f, 0.0f, {}};
    stack->Push(snap);
    // Lets the opening tween finish, so the snap starts from a fully open panel. No frame runs
    // between the Pop and the checks below.
    Seconds(0.3);
    stack->Pop("snap");
    EXPECT_FALSE(Shown(snap));
    EXPECT_FLOAT_EQ(ScaleY(snap), 0.0f) << "no seconds: the panel snaps shut";
}

TEST_F(ScreenStackTest, EscapeGoesBackUnlessATextFieldHoldsIt) {
    ScreenDef upgrade = Screen("upgrade", false, "Upgrade");
    // Press and release each get their own frame, so the next call is a fresh press and not a key
    // still held.
    auto escape = [&] {
        input().InjectKey(SDL_SCANCODE_ESCAPE, true);
        Frames(1);
        input().InjectKey(SDL_SCANCODE_ESCAPE, false);
        Frames(1);
    };
    InputField& field = CreateInputField(NewCanvas("Fields", 1).transform(), "field", "", {300.0f, 80.0f});
    stack->Push(upgrade);
    ui().SetFocus(&field);
    Frames(1);
    escape();
    EXPECT_TRUE(closed.empty()) << "the field's Esc is the field's";
    // Focus is dropped explicitly, so the second press does not depend on what the field did with
    // the first.
    ui().ClearFocus();
    Frames(1);
    escape();
    EXPECT_EQ(closed, std::vector<std::string>{"upgrade"});

    stack->escapeGoesBack = false;
    stack->Push(upgrade);
    escape();
    EXPECT_EQ(closed.size(), 1u) << "where another input owns Esc, the stack leaves it";
}

TEST_F(ScreenStackTest, WiringCheckNamesTheObjectAndEveryEmptyField) {
    tv::test::LogCapture log;
    GameObject& g = GameObject::Create("Canvas");
    ScreenStack& owner = g.AddComponent<ScreenStack>();
    WiringCheck check("ScreenManager", owner);
    // backButton is wired and must log nothing, so three needs give two errors. The checks chain,
    // and one empty field does not stop the later ones from being reported.
    check.Need("backButton", Ref<Button>(*back))
        .Need("bankScreen", Ref<GameObject>())
        .Need("header", Ref<Button>());
    EXPECT_FALSE(check.ok());
    ASSERT_EQ(log.errorCount(), 2) << ::testing::PrintToString(log.errors());
    EXPECT_TRUE(log.Contains("ScreenManager on 'Canvas': 'bankScreen' is not wired"));
    EXPECT_TRUE(log.Contains("ScreenManager on 'Canvas': 'header' is not wired"));
}

}  // namespace
}  // namespace tv::ui::test
