#pragma once
// A stack of a scene's screens and pop-ups. A screen is declared once (its root, the panel that scales
// open and shut, the header title it shows) and pushed when it opens; the stack shows it, runs its
// open and close tweens, puts its title in the header and owns the back button: shown, with one
// listener, while a full screen is open; hidden, with none, on the home view. Back (the button or Esc)
// closes the top-most entry through the close operation its owner declared, so a manager's operations
// stay the names its buttons call and the stack is what they share. Game-side managers own one each.
//
// WiringCheck is the wake-time check of a manager's references: every reference an operation needs
// and that is still empty is one error naming the object and the field.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"

namespace tv::ui {

class Button;

// A scale-Y tween of a screen's panel. No seconds: the panel snaps to the scale.
struct PanelTween {
    float scaleY = 1.0f;
    float seconds = 0.0f;
    std::optional<Ease> ease;  // none: the tween engine's default
};

struct ScreenDef {
    std::string name;       // how the stack finds it again (the root's object name by custom)
    Ref<GameObject> root;   // shown while on the stack
    Ref<GameObject> panel;  // the child that tweens open and shut; none: no tween
    PanelTween open;
    PanelTween close{0.0f, 0.0f, {}};
    bool hideAfterClose = true;  // false: the root hides at once, as screens that leave without a tween
    // A pop-up lies over the screens: it leaves the back button and the header alone.
    bool popup = false;
    std::string headerKey;           // a full screen's title key; empty: the header keeps its title
    std::function<void()> onBack;    // what Back() runs: the owner's close operation
    std::function<void()> onOpened;  // after the open tween
};

class ScreenStack : public Component {
  public:
    // The header's title setter and the title shown when no full screen is open.
    std::function<void(const std::string& key)> setHeader;
    std::string homeHeaderKey;
    // Esc goes back unless a text field or an open dropdown holds it. Off where another input owns Esc.
    bool escapeGoesBack = true;

    // The back button, and what hides while it shows (the garage's settings button).
    void SetBackButton(const Ref<Button>& back, const Ref<GameObject>& hiddenWhileBack = {});

    // Shows the screen and runs its open tween; a screen already on the stack moves to the top.
    void Push(ScreenDef screen);
    // Takes the named screen off wherever it lies, running its close tween (animate false: hidden at
    // once, the panel left as it is). False when it was not open.
    bool Pop(const std::string& name, bool animate = true);
    // Closes the top-most entry through its close operation. False when nothing is open.
    bool Back();

    bool IsOpen(const std::string& name) const;
    const ScreenDef* Top() const { return entries_.empty() ? nullptr : &entries_.back(); }
    std::size_t depth() const { return entries_.size(); }
    // Whether a full screen (not a pop-up) is open: the back button shows then.
    bool screenOpen() const;

    void Update() override;

    // Runs a panel tween on the panel's transform; calls done after it (at once for a snap).
    static void TweenPanel(GameObject& panel, const PanelTween& tween, std::function<void()> done = {});

  private:
    void ShowBackButton(bool on);
    const ScreenDef* TopScreen() const;

    std::vector<ScreenDef> entries_;
    Ref<Button> back_;
    Ref<GameObject> hiddenWhileBack_;
};

// Collects the empty references of a manager at wake: each is one error line,
// "ScreenManager on 'ScreenManager': 'bankScreen' is not wired".
class WiringCheck {
  public:
    WiringCheck(std::string type, const Component& owner);
    template <class T>
    WiringCheck& Need(const char* field, const Ref<T>& ref) {
        if (!ref) Missing(field);
        return *this;
    }
    bool ok() const { return missing_ == 0; }

  private:
    void Missing(const char* field);
    std::string type_;
    std::string object_;
    int missing_ = 0;
};

}  // namespace tv::ui
