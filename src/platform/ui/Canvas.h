#pragma once
// The root of a screen's UI. Scales its reference resolution to the screen; everything under it is
// laid out in canvas units. Canvases draw by sort order (higher on top), equal orders in the order they
// were created. A Canvas below another canvas acts as a plain element of that canvas.
#include <glm/glm.hpp>

#include "platform/ui/UiComponent.h"
#include "platform/ui/UiTypes.h"

namespace tv::ui {

enum class CanvasScaleMode : std::uint8_t {
    ConstantPixelSize,   // one unit is one pixel times scaleFactorOverride
    MatchWidthOrHeight,  // blend of width and height ratios (matchWidthOrHeight 0 = width, 1 = height)
    Expand,              // the smaller ratio: the whole reference area stays visible
    Shrink,              // the larger ratio: the reference area fills the screen, edges may be cut
};

class Canvas final : public UiComponent {
  public:
    Kind uiKind() const override { return Kind::Canvas; }

    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
    float matchWidthOrHeight = 0.5f;
    float scaleFactorOverride = 1.0f;  // ConstantPixelSize only
    int sortOrder = 0;
    float safeAreaInset = 48.0f;  // canvas units kept free at each edge (see Widgets CreateSafeArea)

    static float ComputeScaleFactor(CanvasScaleMode mode, glm::vec2 reference, glm::vec2 screen, float match,
                                    float constant = 1.0f);

    // ---- results of the last layout pass
    float scaleFactor() const { return scaleFactor_; }
    glm::vec2 size() const { return size_; }  // canvas units
    std::uint64_t creationOrder() const { return creationOrder_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetComputed(float scale, glm::vec2 size) {
        scaleFactor_ = scale;
        size_ = size;
    }

  private:
    float scaleFactor_ = 1.0f;
    glm::vec2 size_{1920.0f, 1080.0f};
    std::uint64_t creationOrder_ = 0;
};

// Alpha, interactivity and raycast blocking for a whole subtree; nested groups multiply down unless
// ignoreParentGroups is set. A group with blocksRaycasts false lets pointers through to what lies below.
class CanvasGroup final : public UiComponent {
  public:
    Kind uiKind() const override { return Kind::CanvasGroup; }
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Clips the drawing and the hit tests of its children to its rectangle (its screen bounds).
class RectMask final : public UiComponent {
  public:
    Kind uiKind() const override { return Kind::Mask; }
};

}  // namespace tv::ui
