/*
 * Converts colours between hex text, packed 32-bit values and 0..1 floats by way of 8-bit
 * channels, so a colour that is packed and unpacked comes back clamped and rounded to the nearest
 * 1/255.
 */
#include "platform/render/Color.h"

#include <algorithm>
#include <cmath>

namespace tv {
namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
std::uint8_t ToByte(float v) {
    // The clamp keeps values above 1 from wrapping in the cast; 0.5 gives 127.5, which rounds to
    // 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

bool ParseHexColor(std::string_view hex, Color& out) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 255, so six digits give an opaque colour.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        int hi = HexDigit(hex[i * 2]);
        int lo = HexDigit(hex[i * 2 + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    out = ColorFromRgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

std::uint32_t PackRgba8(Color c) {
    return std::uint32_t(ToByte(c.r)) | (std::uint32_t(ToByte(c.g)) << 8) |
           (std::uint32_t(ToByte(c.b)) << 16) | (std::uint32_t(ToByte(c.a)) << 24);
}

Color UnpackRgba8(std::uint32_t p) {
    return ColorFromRgba8(p & 0xff, (p >> 8) & 0xff, (p >> 16) & 0xff, (p >> 24) & 0xff);
}

}  // namespace tv
