/*
 * Keeps a scene's open screens in a vector whose last entry is the top, and keeps the visible
 * state in step with it. Push and Pop change the vector first, then the back button and header,
 * then the root and panel, so callbacks already see the new stack. The button and Esc both lead to
 * Back, which runs the entry's own close operation or pops it by name. Pop-ups are skipped when
 * the title and the button's state are chosen.
 */
#include "platform/ui/ScreenStack.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/InputService.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace tv::ui {

// Only stores the references; the button and its counterpart change when ShowBackButton next runs.
void ScreenStack::SetBackButton(const Ref<Button>& back, const Ref<GameObject>& hiddenWhileBack) {
    back_ = back;
    hiddenWhileBack_ = hiddenWhileBack;
}

void ScreenStack::TweenPanel(GameObject& panel, const PanelTween& tween, std::function<void()> done) {
    Transform& t = panel.transform();
    if (tween.seconds <= 0.0f) {
        // Only y changes, so a panel scaled on x or z keeps those values.
        const glm::vec3 s = t.localScale();
        t.SetLocalScale({s.x, tween.scaleY, s.z});
        if (done) done();
        return;
    }
    Tween run = DOScaleY(t, tween.scaleY, tween.seconds);
    if (tween.ease) run.SetEase(*tween.ease);
    if (done) run.OnComplete(std::move(done));
}

void ScreenStack::Push(ScreenDef screen) {
    // Names stay unique: pushing an open name drops its old entry without a close tween, and the
    // new definition takes its place.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const ScreenDef& e) { return e.name == screen.name; }),
                   entries_.end());
    entries_.push_back(std::move(screen));
    const ScreenDef& s = entries_.back();
    if (!s.popup) {
        ShowBackButton(true);
        if (!s.headerKey.empty() && setHeader) setHeader(s.headerKey);
    }
    if (GameObject* root = s.root.get()) root->SetActive(true);
    // Without a panel there is no tween to wait for, so onOpened runs at once.
    if (GameObject* panel = s.panel.get()) {
        TweenPanel(*panel, s.open, s.onOpened);
    } else if (s.onOpened) {
        s.onOpened();
    }
}

bool ScreenStack::Pop(const std::string& name, bool animate) {
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const ScreenDef& e) { return e.name == name; });
    if (it == entries_.end()) return false;
    // Moved out because the rest of the method needs it after the erase. Back passes top.name,
    // which lives in this entry, so name must not be read from here on.
    ScreenDef s = std::move(*it);
    entries_.erase(it);
    if (!s.popup) {
        // Looked up after the erase: with screens A and B open, popping B finds A, and popping A
        // finds B, whose title is set again.
        const ScreenDef* under = TopScreen();
        if (!under) ShowBackButton(false);
        const std::string& title = under ? under->headerKey : homeHeaderKey;
        if (!title.empty() && setHeader) setHeader(title);
    }
    GameObject* panel = animate ? s.panel.get() : nullptr;
    // A root closed without its tween, or left hidden under it, goes at once; otherwise after it.
    if (!panel || !s.hideAfterClose) {
        if (GameObject* root = s.root.get()) root->SetActive(false);
        if (panel) TweenPanel(*panel, s.close);
        return true;
    }
    // The callback holds its own Ref, since s is gone by the time the tween ends.
    Ref<GameObject> root = s.root;
    TweenPanel(*panel, s.close, [root] {
        if (GameObject* r = root.get()) r->SetActive(false);
    });
    return true;
}

bool ScreenStack::Back() {
    if (entries_.empty()) return false;
    const ScreenDef& top = entries_.back();
    // Copied first, because popping the entry destroys the stored function while it would still be
    // running.
    if (top.onBack) {
        // The close operation pops the screen itself (and whatever else it restores).
        std::function<void()> close = top.onBack;
        close();
    } else {
        Pop(top.name);
    }
    return true;
}

bool ScreenStack::IsOpen(const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const ScreenDef& e) { return e.name == name; });
}

// The pointer leads into entries_, so it holds only until the next Push or Pop.
const ScreenDef* ScreenStack::TopScreen() const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (!it->popup) return &*it;
    }
    return nullptr;
}

bool ScreenStack::screenOpen() const {
    return TopScreen() != nullptr;
}

void ScreenStack::ShowBackButton(bool on) {
    if (Button* b = back_.get()) {
        // One listener while a screen is open, whichever screen it is; none on the home view.
        b->onClick.RemoveAllListeners();
        if (on) {
            // Captures a Ref rather than this, so a press after the stack is gone does nothing.
            b->onClick.AddListener([self = Ref<ScreenStack>(*this)] {
                if (ScreenStack* s = self.get()) s->Back();
            });
        }
        b->gameObject().SetActive(on);
    }
    if (GameObject* other = hiddenWhileBack_.get()) other->SetActive(!on);
}

void ScreenStack::Update() {
    if (!escapeGoesBack) return;
    // An open dropdown or a text field takes Esc first: the toolkit says so for this very press.
    if (InputService::Get().GetKeyDown(SDL_SCANCODE_ESCAPE) && !UiSystem::Get().ConsumeBack()) Back();
}

WiringCheck::WiringCheck(std::string type, const Component& owner)
    : type_(std::move(type)), object_(owner.gameObject().name()) {}

// Counts and carries on, so one wake reports all the empty fields checked.
void WiringCheck::Missing(const char* field) {
    ++missing_;
    Log::Error("{} on '{}': '{}' is not wired; the scene builder must set it.", type_, object_, field);
}

}  // namespace tv::ui
