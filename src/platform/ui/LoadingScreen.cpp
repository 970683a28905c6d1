/*
 * Builds a hidden loading panel and lets the scene loader drive it: Awake creates the widgets and
 * registers this object as the view, after which Show, SetProgress and Hide only change what Build
 * made. The widgets are kept as Ref handles and tested before use, so a missing one is skipped. A
 * frame counter that writes to the label on its own object is here too.
 */
#include "platform/ui/LoadingScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/input/InputService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/Widgets.h"

namespace tv::ui {

LoadingScreen& LoadingScreen::Create(std::function<std::string(const std::string&)> lookup) {
    GameObject& g = GameObject::Create("LoadingScreen");
    DontDestroyOnLoad(g);
    auto& screen = g.AddComponent<LoadingScreen>();
    // Set after AddComponent, which is early enough because only Show reads it.
    screen.textLookup = std::move(lookup);
    return screen;
}

void LoadingScreen::Awake() {
    Build();
    Engine::Current().GetService<SceneLoader>().SetView(this);
}

void LoadingScreen::OnDestroy() {
    if (Engine* e = Engine::TryCurrent()) {
        // The engine or the loader may already be gone at shutdown, so both are looked up in forms
        // that can return null.
        if (auto* loader = e->FindService<SceneLoader>()) loader->SetView(nullptr);
    }
}

void LoadingScreen::Build() {
    GameObject& g = gameObject();
    if (!g.GetComponent<Canvas>()) g.AddComponent<Canvas>().sortOrder = 30000;  // over every screen
    EnsureRect(g);

    GameObject& panel = GameObject::Create("Panel", &g.transform());
    EnsureRect(panel).Stretch();
    Image& bg = panel.AddComponent<Image>();
    bg.color = Color(0.02f, 0.03f, 0.06f, 1.0f);  // opaque: the old scene is being torn down below
    panel_ = Ref<GameObject>(panel);

    Label& text = CreateLabel(panel.transform(), "Text", "", style::kFontLarge, true, {1200.0f, 100.0f});
    RectOf(text).SetPosition({0.0f, 60.0f});
    label_ = Ref<Label>(text);

    Image& track = CreateImage(panel.transform(), "Bar", Color(1, 1, 1, 0.12f), {900.0f, 18.0f});
    track.cornerRadius = 9.0f;
    RectOf(track).SetPosition({0.0f, -40.0f});
    Image& fill = CreateImage(track.transform(), "Fill", style::kAccent, {900.0f, 18.0f});
    // Replaces the size given above, so the fill follows the track; progress shows through
    // fillAmount alone.
    RectOf(fill).Stretch();
    fill.cornerRadius = 9.0f;
    fill.filled = true;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    bar_ = Ref<Image>(fill);
    panel.SetActive(false);
}

void LoadingScreen::Show(const std::string&) {
    // Looked up on each Show, so a changed language can be picked up by the next load.
    std::string text = textLookup ? textLookup("loading") : std::string();
    if (text.empty()) text = "Loading";
    if (Label* l = label_.get()) l->SetText(text);
    if (GameObject* p = panel_.get()) p->SetActive(true);
    SetProgress(0.0f);
}

void LoadingScreen::SetProgress(float progress) {
    // Clamp alone would let NaN through. Infinity also becomes 0, not 1.
    progress_ = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    if (Image* b = bar_.get()) b->fillAmount = progress_;
}

void LoadingScreen::Hide() {
    if (GameObject* p = panel_.get()) p->SetActive(false);
}

bool LoadingScreen::isShown() const {
    GameObject* p = panel_.get();
    return p && p->activeInHierarchy();
}

std::string LoadingScreen::shownText() const {
    Label* l = label_.get();
    return l ? l->text() : std::string();
}

void FpsCounter::Update() {
    if (InputService::Get().fpsTogglePressed()) visible = !visible;
    const Time& t = Engine::Current().time();
    windowSeconds_ += t.unscaledDeltaTime;
    ++windowFrames_;
    // Averages over at least half a second of unscaled time, also while hidden: 30 frames in 0.5 s
    // give 60. Until the first window closes the value is 0.
    if (windowSeconds_ >= 0.5) {
        fps_ = static_cast<float>(windowFrames_ / windowSeconds_);
        windowSeconds_ = 0.0;
        windowFrames_ = 0;
    }
    if (Label* l = gameObject().GetComponent<Label>()) {
        l->SetEnabled(visible);
        if (visible) l->SetText("FPS " + std::to_string(static_cast<int>(std::lround(fps_))));
    }
}

}  // namespace tv::ui
