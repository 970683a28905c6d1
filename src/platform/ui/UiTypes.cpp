/*
 * Converts UI colours between floats, packed vertex words and hex text, and works out a sprite's
 * size in pixels.
 */
#include "platform/ui/UiTypes.h"

#include <algorithm>
#include <cmath>

namespace tv::ui {

glm::vec2 Sprite::pixelSize() const {
    if (!image) return {0.0f, 0.0f};
    // uv (0.25, 0, 0.75, 1) of a 200 by 100 image gives 100 by 100; fabs keeps mirrored uvs
    // positive.
    return {std::fabs(uv.z - uv.x) * static_cast<float>(image->width),
            std::fabs(uv.w - uv.y) * static_cast<float>(image->height)};
}

std::uint32_t PackColor(Color c) {
    // Hot: every UI vertex goes through here. NaN lands on 0 through the comparisons.
    auto b = [](float v) {
        // Adding 0.5 rounds to nearest: 0.5 gives 128, and 1 gives 255.5, cut to 255, so no
        // channel spills into the next.
        return static_cast<std::uint32_t>((v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f) * 255.0f + 0.5f);
    };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

Color Rgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

bool ParseHexColor(std::string_view text, Color& out) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int v = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            char ch = text[k];
            int d = (ch >= '0' && ch <= '9')   ? ch - '0'
                    : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                    : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                               : -1;
            if (d < 0) return false;
            // Two digits make a byte: "#ff8000" gives 255, 128, 0, and alpha keeps its preset 255.
            v = v * 16 + d;
        }
        bytes[i / 2] = static_cast<std::uint8_t>(v);
    }
    out = Rgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

}  // namespace tv::ui
