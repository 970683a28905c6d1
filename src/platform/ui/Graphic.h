#pragma once
// Something the UI draws: an Image, a Label, or a custom shape (override Draw). Colour and raycast
// target live here; Selectables tint their target graphic (pressed: darker) without touching `color`.
#include "platform/ui/UiComponent.h"
#include "platform/ui/UiDraw.h"
#include "platform/ui/UiTypes.h"

namespace tv::ui {

class RectTransform;

class Graphic : public UiComponent {
  public:
    Kind uiKind() const override { return Kind::Graphic; }

    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;  // hit tests see it (and it blocks what lies below)

    // Draws into `ctx`, placed in the local space of the own rect; ctx.alpha() carries the groups'
    // alpha. Draw with EffectiveColor() so that selectable tints show.
    virtual void Draw(DrawContext& ctx) = 0;
    // Hit test in local space; the rect by default.
    virtual bool RaycastLocal(glm::vec2 local, const Rect& rect) const { return rect.Contains(local); }

    Color EffectiveColor() const { return color * tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    Color tint() const { return tint_; }

  private:
    Color tint_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace tv::ui
