#pragma once
// UTF-8 text with rich-text tags (RichText.h), one font family in regular and bold, alignment, wrap,
// vertical overflow and best fit (the largest size between bestFitMinSize and bestFitMaxSize — or
// fontSize — at which the text fits its rect). Lines break between words, never inside one. Not a raycast
// target by default, so a label on a button never hides the button from the pointer.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace tv::ui {

class Label : public Graphic {
  public:
    Label();

    void SetText(std::string text);
    const std::string& text() const { return text_; }

    float fontSize = 36.0f;  // canvas units; LOOK.md scale: 28 / 36 / 48 / 64 / 96
    bool bold = false;
    TextAlign alignment = TextAlign::Center;
    bool wrap = true;  // false: lines run past the rect
    VerticalOverflow verticalOverflow = VerticalOverflow::Overflow;
    bool richText = true;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    float bestFitMinSize = 16.0f;
    float bestFitMaxSize = 0.0f;  // 0: fontSize
    // Text that does not fit its rect at its size (a long translation, a word wider than a button)
    // shrinks to the largest whole size that fits, down to bestFitMinSize, as best fit does. Off: the
    // text keeps its size and runs past the rect.
    bool shrinkToFit = true;

    void Draw(DrawContext& ctx) override;

    // Layout for the rect of the last layout pass (or `rect` when given); cached until something changes.
    const TextLayoutResult& Layout();
    const TextLayoutResult& LayoutIn(const Rect& rect);
    float shownFontSize() { return Layout().fontSize; }
    // Width and height of the text on one line per line break, at fontSize.
    glm::vec2 PreferredSize();

  private:
    struct Key {
        std::string text;
        float fontSize, minSize, maxSize, lineSpacing;
        Rect rect;
        TextAlign alignment;
        VerticalOverflow overflow;
        bool bold, wrap, richText, bestFit, shrinkToFit;
        friend bool operator==(const Key&, const Key&) = default;
    };
    Key MakeKey(const Rect& rect) const;

    std::string text_;
    Key key_{};
    bool cached_ = false;
    TextLayoutResult layout_;
};

}  // namespace tv::ui
