#pragma once
// Small value types of the UI: colours, rectangles, sprites.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/ui/DrawList.h"

namespace tv::ui {

// RGBA 0..1, straight alpha, sRGB as authored.
using Color = glm::vec4;

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

// Where content sits in a box: text in a label, children in a layout group.
enum class Alignment : std::uint8_t {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

// An axis-aligned rectangle: min corner and size. In a RectTransform's local space y points up (min is
// the bottom left); in screen pixels y points down (min is the top left).
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A picture for an Image: a shared image and the part of it to show (u0, v0, u1, v1; v down).
struct Sprite {
    std::shared_ptr<ImageData> image;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    explicit operator bool() const { return image != nullptr; }
    glm::vec2 pixelSize() const;
};

// 0xAABBGGRR (bytes R, G, B, A in memory), the DrawVertex colour layout. Clamps to 0..1.
std::uint32_t PackColor(Color c);
Color Rgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);
// "#rrggbb" or "#rrggbbaa" ('#' optional); false and `out` untouched on anything else.
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace tv::ui
