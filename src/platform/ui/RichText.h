#pragma once
// The rich-text tags the game writes in labels: <color=#rrggbb>, <color=#rrggbbaa>, <#rrggbb>,
// <#rrggbbaa>, </color>, <size=N%>, <size=N> (canvas units), </size>, <b>, </b>, and line breaks (a
// newline, or the two characters \n as string tables hold them). Anything else in angle brackets,
// broken or unknown, stays as text; a closing tag with nothing open is dropped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/UiTypes.h"

namespace tv::ui {

struct TextRun {
    std::string text;            // UTF-8, may hold '\n'
    std::optional<Color> color;  // none: the label's colour
    float sizeScale = 1.0f;      // of the label's font size
    float sizeUnits = 0.0f;      // absolute size when > 0 (wins over sizeScale)
    bool bold = false;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits text into runs of one style; runs with equal style are merged.
std::vector<TextRun> ParseRichText(std::string_view text, bool bold = false);
// The text without its tags (what a screen reader or a log would want).
std::string StripRichText(std::string_view text);

// UTF-8 decoding that never fails: a broken sequence reads as U+FFFD and decoding goes on.
char32_t DecodeUtf8(std::string_view text, std::size_t& index);
void AppendUtf8(std::string& out, char32_t codepoint);
std::size_t CountCodepoints(std::string_view text);

}  // namespace tv::ui
