/*
 * Builds a temporary object under the top canvas and lets two tweens carry it through its life:
 * fade in, wait, fade out, destroy. No state is kept between calls, so an earlier toast is found
 * by its object name among the canvas's direct children. Without a canvas the text goes to the log
 * instead.
 */
#include "platform/ui/Toast.h"

#include <algorithm>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

namespace tv {

namespace {
constexpr float kFadeIn = 0.2f;
constexpr float kFadeOut = 0.35f;
constexpr glm::vec2 kSize{1100.0f, 120.0f};
constexpr float kBottom = 180.0f;  // above the driving pedals and the garage's bottom bar
constexpr const char* kToastName = "Toast";
}  // namespace

void ShowToast(std::string_view text, float seconds) {
    Engine* engine = Engine::TryCurrent();
    // Only an engine that already has its UI: creating the service here could happen mid-frame.
    ui::UiSystem* system = engine ? engine->FindService<ui::UiSystem>() : nullptr;
    ui::Canvas* canvas = system ? system->TopCanvas() : nullptr;
    if (!canvas) {
        Log::Info("Toast not shown (no canvas): {}", text);
        return;
    }
    Transform& parent = canvas->transform();
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        GameObject& old = parent.GetChild(i).gameObject();
        // A toast already queued for destruction can still be listed as a child, so it is skipped
        // rather than destroyed twice.
        if (old.name() == kToastName && !old.isDestroyQueued()) Destroy(old);
    }

    GameObject& root = GameObject::Create(kToastName, &canvas->transform());
    ui::EnsureRect(root)
        .SetAnchorPreset(ui::AnchorPreset::Bottom)
        .SetPosition({0.0f, kBottom})
        .SetSize(kSize);
    auto& group = root.AddComponent<ui::CanvasGroup>();
    group.alpha = 0.0f;
    group.blocksRaycasts = false;  // never steals the tap meant for what lies below

    ui::Image& panel = ui::CreatePanel(root.transform(), "Panel", kSize);
    panel.raycastTarget = false;
    ui::RectOf(panel).Stretch();
    ui::Label& label =
        ui::CreateLabel(panel.transform(), "Text", std::string(text), ui::style::kFontBody, true, kSize);
    ui::RectOf(label).Stretch(40.0f, 12.0f, 40.0f, 12.0f);
    label.bestFit = true;
    label.bestFitMinSize = ui::style::kFontSmall * 0.75f;

    // Both tweens start now, so the delay counts from the call: 2.5 s gives 2.3, and the fade-out
    // ends at about 2.65 s.
    const float hold = std::max(0.0f, seconds - kFadeIn);
    // A newer toast may destroy this object first, so the callback holds a Ref and does nothing
    // when it yields null.
    Ref<GameObject> self(root);
    ui::DOFade(group, 1.0f, kFadeIn).SetUpdate(true);
    ui::DOFade(group, 0.0f, kFadeOut).SetDelay(hold).SetUpdate(true).OnComplete([self] {
        if (GameObject* g = self.get()) Destroy(*g);
    });
}

}  // namespace tv
