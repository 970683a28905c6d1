// Rich-text tags and the text layout of labels: tag parsing, UTF-8 decoding, wrapping and best fit.
// The first bytes choose the layout (size, width, alignment, wrap, overflow); the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tv::ui::FontLibrary fonts;
    if (size < 4) return 0;
    tv::ui::TextLayoutParams params;
    params.fontSize = 1.0f + data[0];
    params.rect = {{0.0f, 0.0f}, {8.0f * (data[1] + 1), 4.0f * (data[2] + 1)}};
    params.alignment = static_cast<tv::ui::TextAlign>(data[3] % 9);
    params.wrap = (data[3] & 0x10) != 0;
    params.verticalOverflow =
        (data[3] & 0x20) ? tv::ui::VerticalOverflow::Truncate : tv::ui::VerticalOverflow::Overflow;
    bool bold = (data[3] & 0x40) != 0;
    std::string_view text(reinterpret_cast<const char*>(data) + 4, size - 4);

    tv::ui::StripRichText(text);
    tv::ui::CountCodepoints(text);
    auto runs = tv::ui::ParseRichText(text, bold);
    tv::ui::LayoutText(fonts, runs, params);
    if (data[3] & 0x80) tv::ui::LayoutTextBestFit(fonts, runs, params, 8.0f, params.fontSize);
    return 0;
}
