/*
 * Feeds injected pointers, wheel and keys to the drag area, joystick, scroll list, loading screen
 * and frame counter, and reads back what each makes of them. Injected input takes effect when a
 * frame runs, so the tests inject, run frames and then check. Drag area and joystick publish named
 * axes on the input service; a probe component adds those up over frames the way game code would
 * read them. Screen y grows downwards, while the axes count up as positive.
 */
#include "UiFixture.h"

namespace tv::ui::test {
namespace {

class ControlsTest : public UiFixture {};

// Samples the camera axes in Update, as a camera does.
class AxisProbe : public Component {
  public:
    // Adding up the value of each frame gives the whole motion, however many frames a drag is
    // spread over.
    void Update() override {
        auto& in = InputService::Get();
        x += in.GetAxis("CameraX");
        y += in.GetAxis("CameraY");
        zoom += in.GetAxis("Zoom");
    }
    float x = 0, y = 0, zoom = 0;
};

TEST_F(ControlsTest, DragAreaMakesCameraAxesAndPinchZooms) {
    Canvas& canvas = NewCanvas();
    DragArea& area = CreateDragArea(canvas.transform(), "Orbit");
    area.sensitivity = 0.01f;
    auto& probe = GameObject::Create("Camera").AddComponent<AxisProbe>();

    // x moves by +200 and y by -100, which is upwards; at a sensitivity of 0.01 that makes 2 and
    // +1.
    Drag({500, 500}, {700, 400});
    EXPECT_NEAR(probe.x, 2.0f, 1e-3f) << "200 units right";
    EXPECT_NEAR(probe.y, 1.0f, 1e-3f) << "100 units up";
    EXPECT_EQ(probe.zoom, 0.0f);
    Frames(1);
    EXPECT_EQ(input().GetAxis("CameraX"), 0.0f) << "a drag's axis lasts only its frames";

    probe.x = probe.y = 0;
    // The fingers start 200 apart and each moves out by 4 steps of 25, so the gap grows from 200
    // to 400: a spread of 200 units.
    input().InjectPointerDown(0, {800, 500});
    input().InjectPointerDown(1, {1000, 500});
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
        input().InjectPointerMove(0, {800.0f - 25 * i, 500});
        input().InjectPointerMove(1, {1000.0f + 25 * i, 500});
        Frames(1);
    }
    input().InjectPointerUp(0, {700, 500});
    input().InjectPointerUp(1, {1100, 500});
    Frames(1);
    EXPECT_GT(probe.zoom, 0.0f) << "spreading two fingers zooms in";
    EXPECT_NEAR(probe.zoom, 200.0f * area.pinchSensitivity, 0.3f);
    // Both fingers must be forgotten on release, or the next single drag would be taken for a
    // pinch.
    EXPECT_EQ(area.pointerCount(), 0);

    probe.zoom = 0;
    // A scroll carries no position of its own, so the mouse is first moved over the drag area.
    input().InjectMouseMove({960, 540});
    input().InjectScroll(-2.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(probe.zoom, -2.0f);
}

TEST_F(ControlsTest, UiOverTheDragAreaKeepsItsTouches) {
    Canvas& canvas = NewCanvas();
    CreateDragArea(canvas.transform(), "Orbit");
    Button& b = CreateButton(canvas.transform(), "Menu", "Menu");
    auto& probe = GameObject::Create("Camera").AddComponent<AxisProbe>();
    glm::vec2 c = CentreOf(b);
    Drag(c, c + glm::vec2(200, 0));
    EXPECT_EQ(probe.x, 0.0f) << "a drag that starts on a button does not turn the camera";
    input().InjectPointerDown(3, c);
    Frames(1);
    EXPECT_TRUE(ui().IsPointerCaptured(3));
    // Pointer 4 was never pressed, so capture is tracked for each pointer by itself.
    EXPECT_FALSE(ui().IsPointerCaptured(4));
}

TEST_F(ControlsTest, JoystickHoldsItsAxesWhileHeld) {
    Canvas& canvas = NewCanvas();
    // A size of 200 gives a radius of 100, so moving the knob by 50 reads as 0.5.
    Joystick& stick = CreateJoystick(canvas.transform(), "Stick", 200.0f);
    glm::vec2 c = CentreOf(stick);
    input().InjectPointerDown(0, c);
    Frames(1);
    input().InjectPointerMove(0, c + glm::vec2(50, 0));
    Frames(1);
    EXPECT_NEAR(input().GetAxis("CameraX"), 0.5f, 1e-3f);
    input().InjectPointerMove(0, c + glm::vec2(0, -400));
    // The finger rests during these frames, yet the axis keeps its value, unlike that of a drag
    // area.
    Frames(3);
    EXPECT_NEAR(input().GetAxis("CameraY"), 1.0f, 1e-3f) << "clamped to the rim; screen up is +";
    EXPECT_NEAR(input().GetAxis("CameraX"), 0.0f, 1e-3f);
    EXPECT_NEAR(stick.knob->anchoredPosition.y, 100.0f, 1e-3f);
    input().InjectPointerUp(0, c);
    Frames(1);
    EXPECT_EQ(input().GetAxis("CameraY"), 0.0f);
}

TEST_F(ControlsTest, ScrollListScrollsInsteadOfClicking) {
    Canvas& canvas = NewCanvas();
    ScrollList& list = CreateScrollList(canvas.transform(), "Cars", {600, 400}, {280, 180}, {20, 20}, 2);
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        Button& b = CreateButton(list.content->transform(), "Car " + std::to_string(i), "Car");
        b.onClick.AddListener([&] { ++clicks; });
    }
    ui().Layout();
    ui().Layout();
    // Ten cells in 2 columns make 5 rows: 5 * 180 + 4 * 20 = 980 of content, less the 400 of the
    // view, leaves 580 to scroll.
    EXPECT_NEAR(list.maxScrollOffset().y, 5 * 180 + 4 * 20 - 400, 0.01f);
    EXPECT_EQ(list.normalizedPosition().y, 1.0f) << "starts at the top";

    glm::vec2 start = RectOf(list).screenCenter();
    // Without inertia the offset is exactly the distance dragged, so 200 can be checked.
    list.inertia = false;
    Drag(start, start - glm::vec2(0, 200));
    EXPECT_EQ(clicks, 0) << "the drag began on a button but scrolled";
    EXPECT_NEAR(list.scrollOffset().y, 200.0f, 0.01f);

    list.inertia = true;
    // Normalised y runs from 1 at the top to 0 at the bottom, so this goes back to offset 0 before
    // the flick.
    list.SetNormalizedPosition({0, 1});
    Drag(start, start - glm::vec2(0, 200));
    float released = list.scrollOffset().y;
    Seconds(0.2);
    EXPECT_GT(list.scrollOffset().y, released) << "a flick runs on";
    Seconds(3.0);
    EXPECT_LE(list.scrollOffset().y, list.maxScrollOffset().y);
    EXPECT_EQ(list.velocity(), glm::vec2(0.0f)) << "and settles";

    list.SetNormalizedPosition({0, 1});
    input().InjectMouseMove(start);
    input().InjectScroll(-1.0f);
    Frames(1);
    // One wheel notch down moves the list by one scrollSensitivity.
    EXPECT_NEAR(list.scrollOffset().y, list.scrollSensitivity, 0.01f);
    list.SetNormalizedPosition({0, 0});
    EXPECT_NEAR(list.scrollOffset().y, list.maxScrollOffset().y, 0.01f);
    Tap(start);
    EXPECT_EQ(clicks, 1) << "a tap still clicks";
}

TEST_F(ControlsTest, LoadingScreenShowsProgressWhileASceneLoads) {
    engine().SetBuildList({{"boot", [](SceneBuild&) {}}, {"garage", [](SceneBuild& b) {
                                                              // Four empty steps spread the load over several
                                                              // frames, which gives the progress checks something
                                                              // to sample.
                                                              for (int i = 0; i < 4; ++i) b.AddStep([] {});
                                                          }}});
    LoadingScreen& screen =
        LoadingScreen::Create([](const std::string& key) { return key == "loading" ? "Yükleniyor" : ""; });
    ASSERT_TRUE(SceneLoader::Load("garage"));
    EXPECT_TRUE(screen.isShown());
    EXPECT_EQ(screen.shownText(), "Yükleniyor");
    std::vector<float> progress;
    // The limit of 10 turns a load that never ends into a failed check instead of a hang.
    for (int i = 0; i < 10 && engine().GetService<SceneLoader>().isLoading(); ++i) {
        Frames(1);
        progress.push_back(screen.progress());
    }
    EXPECT_FALSE(screen.isShown());
    ASSERT_GE(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(engine().activeScene().name, "garage");
    EXPECT_NE(FindObject("LoadingScreen"), nullptr) << "survives the load";

    // With no lookup the screen falls back to its built-in text, whatever key is asked for.
    screen.textLookup = nullptr;
    screen.Show("x");
    EXPECT_EQ(screen.shownText(), "Loading");
    // NaN slips through ordinary comparisons, so it has to be turned into 0 explicitly.
    screen.SetProgress(std::nanf(""));
    EXPECT_EQ(screen.progress(), 0.0f);
}

TEST_F(ControlsTest, FpsCounterTogglesWithF3) {
    Canvas& canvas = NewCanvas();
    Label& label = CreateLabel(canvas.transform(), "Fps", "");
    auto& fps = label.gameObject().AddComponent<FpsCounter>();
    Frames(2);
    EXPECT_FALSE(label.enabled());
    input().InjectKey(SDL_SCANCODE_F3, true);
    Frames(1);
    // Released before the long run, so one press makes one toggle.
    input().InjectKey(SDL_SCANCODE_F3, false);
    Frames(40);
    EXPECT_TRUE(label.enabled());
    EXPECT_NEAR(fps.fps(), 60.0f, 0.5f);
    EXPECT_EQ(label.text(), "FPS 60");
}

}  // namespace
}  // namespace tv::ui::test
