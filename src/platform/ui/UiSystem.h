#pragma once
// The UI service of an engine: it lays out every canvas, routes pointer input (from InputService) to
// the top-most raycast target, keeps text focus, and builds the frame's draw list for the renderer.
//
// Hit testing: canvases by sort order (higher first), within a canvas later siblings and children on
// top of earlier ones. Inactive objects, disabled graphics, graphics with raycastTarget false and
// subtrees under a CanvasGroup with blocksRaycasts false are ignored; an object under a non-interactable
// CanvasGroup still blocks the pointer but does not react.
//
// Events: press goes to the first PointerTarget up the parent chain that takes presses; a drag that
// passes the drag threshold goes to the first one that takes drags and cancels the press (so a list
// scrolls instead of clicking its button); a click needs press and release over the same target.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/EngineService.h"
#include "platform/engine/Ref.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiComponent.h"

namespace tv {
class GameObject;
}

namespace tv::ui {

class Canvas;
class Dropdown;
class Graphic;
class Selectable;

class UiSystem final : public EngineService {
  public:
    UiSystem();
    ~UiSystem() override;

    // The current engine's UI service, created on first use.
    static UiSystem& Get();

    void OnInputPhase() override;
    void OnEndOfFrame() override { layoutDirty_ = true; }  // objects may be destroyed after this

    // Screen size in pixels for layout and hit tests; BuildDrawList sets it too.
    void SetScreenSize(glm::vec2 pixels);
    glm::vec2 screenSize() const { return screenSize_; }

    // Lays out every canvas now (game code that reads rects right after changing them).
    void Layout();
    // Lays out and draws every canvas; the list stays valid until the next call.
    const DrawList& BuildDrawList(glm::vec2 screenPixels);

    // Top-most raycast target at a screen point (none: nothing of the UI is there).
    GameObject* Raycast(glm::vec2 screenPoint);
    bool IsPointerOverUi(glm::vec2 screenPoint) { return Raycast(screenPoint) != nullptr; }
    // True while a pointer that went down on the UI is still held (camera code ignores those touches).
    bool IsPointerCaptured(int pointerId) const;

    // Console entry point: press and release at the centre of the object's rect. "" on success, else
    // why not: inactive, not interactable, covered by another raycast target (named), not on a canvas.
    std::string ClickObject(GameObject& object);

    // The game's click sound, played by buttons; the audio side sets it once.
    void SetClickSoundHook(std::function<void()> hook) { clickSound_ = std::move(hook); }
    void PlayClickSound() const {
        if (clickSound_) clickSound_();
    }
    // Raises or lowers the on-screen keyboard when a text field gains or loses focus. The default
    // calls SDL_StartTextInput / SDL_StopTextInput on devices with a touch screen or screen keyboard.
    void SetTextInputHook(std::function<void(bool active)> hook) { textInputHook_ = std::move(hook); }

    // Text focus (an InputField).
    void SetFocus(Selectable* selectable);
    Selectable* focused() const;
    void ClearFocus(bool cancelled = false);

    // The back press (Esc on the desktop, the phone's back button): in the input phase it closes the
    // open dropdown, and a focused text field takes it to cancel its edit. Screen code asks this before
    // going back; true (for every caller during that frame) means the UI used the press.
    bool ConsumeBack();
    // Dropdowns report their open list so the back press can close it.
    void SetOpenDropdown(Dropdown* dropdown, bool open);

    // The canvas drawn over all the others (highest sort order, the later-created of equals), or none.
    Canvas* TopCanvas();

    FontLibrary& fonts() { return fonts_; }
    float dragThresholdPixels = 10.0f;

    // Canvases register themselves while enabled.
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    std::uint64_t NextCanvasOrder() { return ++canvasOrder_; }
    std::size_t lastNodeCount() const { return lastNodeCount_; }

    std::uint64_t layoutPass() const { return layoutPass_; }
    static constexpr int kConsolePointerId = -2;  // the pointer ClickObject presses with

    struct Node;   // one drawn graphic of a layout pass (internal)
    struct Frame;  // what a parent passes down the layout pass (internal)

  private:
    struct PointerState;
    void RunLayout();
    void Visit(GameObject& object, const glm::mat4& parentMatrix, const Frame& parent, bool isCanvasRoot);
    GameObject* RaycastNodes(glm::vec2 p) const;
    GameObject* RaycastFresh(glm::vec2 p);
    void Dispatch();
    void PointerDown(int id, glm::vec2 p);
    void PointerMove(int id, glm::vec2 p);
    void PointerUp(int id, glm::vec2 p);
    PointerState* FindPointer(int id);

    glm::vec2 screenSize_{1920.0f, 1080.0f};
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Node> nodes_;
    std::size_t lastNodeCount_ = 0;
    std::uint64_t canvasOrder_ = 0;
    std::vector<PointerState> pointers_;
    Ref<Selectable> focus_;
    std::function<void()> clickSound_;
    std::function<void(bool)> textInputHook_;
    FontLibrary fonts_;
    DrawList drawList_;
    std::vector<Ref<Dropdown>> openDropdowns_;
    std::uint64_t backUsedFrame_ = 0;  // frame number + 1 of the last back press the UI used
    std::uint64_t layoutPass_ = 0;
    bool layoutDirty_ = true;
};

}  // namespace tv::ui
