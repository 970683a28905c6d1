/*
 * Turns a group's settings into child placement: Arrange measures the children, works out each
 * offset from the parent's top left with y down, and passes it to PlaceTopLeft, which writes the
 * child's anchors, size delta and anchored position. No child rect is computed here; the values
 * written are the inputs for that. With fitContent set, the group then rewrites its own size
 * delta.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace tv::ui {

namespace {

// Places a child by its top-left corner (offsets from the parent's top left, y down), keeping its
// pivot so that scale tweens still grow about it.
void PlaceTopLeft(RectTransform& child, float x, float yDown, float w, float h) {
    // Equal anchors span nothing, so the size delta is the whole size. Anchors set on the child
    // before are lost.
    child.anchorMin = child.anchorMax = {0.0f, 1.0f};
    child.sizeDelta = {w, h};
    // For a 100 by 40 child with pivot (0.5, 0.5) at x 10 and yDown 20, the pivot lands at (60,
    // -40).
    child.anchoredPosition = {x + w * child.pivot.x, -yDown - h * (1.0f - child.pivot.y)};
}

glm::vec2 Preferred(const RectTransform& child) {
    glm::vec2 size = child.sizeDelta;
    if (const auto* le = child.gameObject().GetComponent<LayoutElement>()) {
        if (le->preferredWidth >= 0.0f) size.x = le->preferredWidth;
        if (le->preferredHeight >= 0.0f) size.y = le->preferredHeight;
    }
    return glm::max(size, glm::vec2(0.0f));
}

glm::vec2 Flexible(const RectTransform& child) {
    if (const auto* le = child.gameObject().GetComponent<LayoutElement>())
        return {le->flexibleWidth, le->flexibleHeight};
    return {0.0f, 0.0f};
}

}  // namespace

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self, const Rect& rect,
                                              const std::vector<RectTransform*>& children) {
    // Indices into the glm vectors (0 is x, 1 is y), so one body serves both directions.
    const int main = vertical_ ? 1 : 0;
    const int cross = 1 - main;
    glm::vec2 inner{rect.size.x - padding.left - padding.right, rect.size.y - padding.top - padding.bottom};
    inner = glm::max(inner, glm::vec2(0.0f));
    bool controlMain = vertical_ ? controlChildHeight : controlChildWidth;
    bool controlCross = vertical_ ? controlChildWidth : controlChildHeight;
    bool expandMain = vertical_ ? expandChildHeight : expandChildWidth;
    bool expandCross = vertical_ ? expandChildWidth : expandChildHeight;

    std::vector<glm::vec2> sizes;
    sizes.reserve(children.size());
    float used = 0.0f, flexTotal = 0.0f;
    for (RectTransform* c : children) {
        glm::vec2 s = Preferred(*c);
        sizes.push_back(s);
        used += s[main];
        flexTotal += Flexible(*c)[main];
    }
    float gaps = children.empty() ? 0.0f : spacing * static_cast<float>(children.size() - 1);
    float spare = inner[main] - used - gaps;
    // Only positive spare room is shared; children that overflow are not shrunk. Flexible weights
    // take precedence over even expansion: with 90 spare and weights 1, 2 and 0 the children gain
    // 30, 60 and nothing.
    if (controlMain && spare > 0.0f && !children.empty()) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            float flex = Flexible(*children[i])[main];
            if (flexTotal > 0.0f) {
                sizes[i][main] += spare * flex / flexTotal;
            } else if (expandMain) {
                sizes[i][main] += spare / static_cast<float>(children.size());
            }
        }
        // Makes total equal the inner size, so the alignment below adds no offset.
        used = inner[main] - gaps;
    }
    float total = used + gaps;

    // Relies on Alignment counting row by row, three to a row: value 5 is column 2, row 1, that is
    // right and middle.
    int col = static_cast<int>(childAlignment) % 3;
    int row = static_cast<int>(childAlignment) / 3;
    float along = vertical_ ? padding.top : padding.left;
    if (!fitContent) {
        int mainAlign = vertical_ ? row : col;
        if (mainAlign == 1) along += (inner[main] - total) * 0.5f;
        if (mainAlign == 2) along += inner[main] - total;
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        glm::vec2 s = sizes[i];
        if (controlCross && expandCross) s[cross] = inner[cross];
        int crossAlign = vertical_ ? col : row;
        float start = vertical_ ? padding.left : padding.top;
        if (crossAlign == 1) start += (inner[cross] - s[cross]) * 0.5f;
        if (crossAlign == 2) start += inner[cross] - s[cross];
        if (vertical_) {
            PlaceTopLeft(*children[i], start, along, s.x, s.y);
        } else {
            PlaceTopLeft(*children[i], along, start, s.x, s.y);
        }
        along += s[main] + spacing;
    }
    if (fitContent) {
        float want = total + (vertical_ ? padding.top + padding.bottom : padding.left + padding.right);
        // The size delta is what the anchors do not already give.
        float span = rect.size[main] - self.sizeDelta[main];
        // With a rect of 300 and a size delta of 100, the anchors give 200; to reach 350 the delta
        // becomes 150.
        self.sizeDelta[main] = want - span;
    }
}

// n cells need only n - 1 gaps, so one gap is added before dividing: an inner width of 320 with
// cells of 100 and gaps of 10 gives 330 / 110 = 3. The result is at least 1, which Arrange needs
// because it divides by it.
int GridLayoutGroup::ColumnCount(float width) const {
    if (columns > 0) return columns;
    float inner = width - padding.left - padding.right;
    return std::max(
        1, static_cast<int>(std::floor((inner + spacing.x) / std::max(1.0f, cellSize.x + spacing.x))));
}

void GridLayoutGroup::Arrange(RectTransform& self, const Rect& rect,
                              const std::vector<RectTransform*>& children) {
    int cols = ColumnCount(rect.size.x);
    int count = static_cast<int>(children.size());
    // Rounds up: 7 children in 3 columns need 9 / 3 = 3 rows, and no children need 0.
    int rows = (count + cols - 1) / cols;
    // Unused columns do not count, so two children in a five-column grid are aligned as a block of
    // two.
    int usedCols = std::min(cols, std::max(count, 1));
    float gridW = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
    float gridH = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    float inner = rect.size.x - padding.left - padding.right;
    int col = static_cast<int>(childAlignment) % 3;
    int row = static_cast<int>(childAlignment) / 3;
    float x0 = padding.left + (col == 1 ? (inner - gridW) * 0.5f : col == 2 ? inner - gridW : 0.0f);
    float innerH = rect.size.y - padding.top - padding.bottom;
    float y0 = padding.top;
    if (!fitContent) y0 += row == 1 ? (innerH - gridH) * 0.5f : row == 2 ? innerH - gridH : 0.0f;
    for (int i = 0; i < count; ++i) {
        int c = i % cols, r = i / cols;
        PlaceTopLeft(*children[i], x0 + c * (cellSize.x + spacing.x), y0 + r * (cellSize.y + spacing.y),
                     cellSize.x, cellSize.y);
    }
    // Only the height is fitted, since the column count can depend on the width.
    if (fitContent) {
        float want = gridH + padding.top + padding.bottom;
        float span = rect.size.y - self.sizeDelta.y;
        self.sizeDelta.y = want - span;
    }
}

}  // namespace tv::ui
