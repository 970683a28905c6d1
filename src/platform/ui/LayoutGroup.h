#pragma once
// Simple layout groups: they place their active children (those with a RectTransform and no
// LayoutElement::ignoreLayout) during the layout pass, before the children are laid out. Child sizes
// come from their sizeDelta unless the group controls them.
#include <glm/glm.hpp>

#include <vector>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponent.h"

namespace tv::ui {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement final : public UiComponent {
  public:
    bool ignoreLayout = false;
    float preferredWidth = -1.0f;  // -1: the child's sizeDelta
    float preferredHeight = -1.0f;
    float flexibleWidth = 0.0f;  // share of spare room when the group expands children
    float flexibleHeight = 0.0f;
};

class LayoutGroup : public UiComponent {
  public:
    Kind uiKind() const override { return Kind::Layout; }
    Padding padding;
    Alignment childAlignment = Alignment::TopLeft;
    // Called by the layout pass with this object's rect (local space) and its layout children.
    virtual void Arrange(RectTransform& self, const Rect& rect,
                         const std::vector<RectTransform*>& children) = 0;
};

// Stacks children left to right (Horizontal) or top to bottom (Vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0.0f;
    bool controlChildWidth = false;  // set child widths (preferred, plus flexible share)
    bool controlChildHeight = false;
    bool expandChildWidth = false;  // spread spare room over children (with control)
    bool expandChildHeight = false;
    bool fitContent = false;  // resize own sizeDelta along the stacking axis to the children

    void Arrange(RectTransform& self, const Rect& rect, const std::vector<RectTransform*>& children) override;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

  private:
    bool vertical_;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells of one size in rows, from the top left; `columns` 0 fits as many as the width allows.
class GridLayoutGroup final : public LayoutGroup {
  public:
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    int columns = 0;
    bool fitContent = false;  // resize own height to the rows

    void Arrange(RectTransform& self, const Rect& rect, const std::vector<RectTransform*>& children) override;
    int ColumnCount(float width) const;
};

}  // namespace tv::ui
