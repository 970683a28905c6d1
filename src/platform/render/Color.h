#pragma once
// Colours are RGBA in 0..1, authored in sRGB (as a colour picker shows them); the lit shaders turn
// them into linear light themselves.
#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>

namespace tv {

using Color = glm::vec4;

namespace colors {
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};
}  // namespace colors

inline Color ColorFromRgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}
// "#rrggbb" or "#rrggbbaa" (the '#' is optional); false and `out` untouched on anything else.
bool ParseHexColor(std::string_view hex, Color& out);
// 0xAABBGGRR: bytes R, G, B, A in memory, the layout of vertex colours and UI vertices.
std::uint32_t PackRgba8(Color c);
Color UnpackRgba8(std::uint32_t packed);

}  // namespace tv
