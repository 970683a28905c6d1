#include "platform/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tv {

std::vector<char32_t> DecodeUtf8(std::string_view s) {
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    std::vector<char32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra == 0) {
            out.push_back(c);
            ++i;
            continue;
        }
        bool ok = extra > 0 && i + std::size_t(extra) < s.size();
        char32_t cp = ok ? (c & (0x3F >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are as bad as broken bytes.
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
}

struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::filesystem::path Font::DefaultPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open font " + path.string();
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto& d = font->impl_->data;
    int offset = d.size() >= 12 ? stbtt_GetFontOffsetForIndex(d.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&font->impl_->info, d.data(), offset)) {
        if (error) *error = "not a TrueType font: " + path.string();
        return nullptr;
    }
    stbtt_GetFontVMetrics(&font->impl_->info, &font->impl_->ascent, &font->impl_->descent,
                          &font->impl_->lineGap);
    return font;
}

bool Font::HasGlyph(char32_t cp) const {
    return stbtt_FindGlyphIndex(&impl_->info, int(cp)) != 0;
}

namespace {
std::vector<std::vector<char32_t>> SplitLines(std::string_view utf8) {
    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c == U'\n')
            lines.emplace_back();
        else if (c != U'\r')
            lines.back().push_back(c);
    }
    return lines;
}
}  // namespace

float Font::MeasureWidth(std::string_view utf8, int px) const {
    const auto& info = impl_->info;
    float scale = stbtt_ScaleForPixelHeight(&info, float(px));
    float widest = 0;
    for (const auto& line : SplitLines(utf8)) {
        float x = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            int adv = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&info, int(line[i]), &adv, &lsb);
            x += adv * scale;
            if (i + 1 < line.size())
                x += scale * stbtt_GetCodepointKernAdvance(&info, int(line[i]), int(line[i + 1]));
        }
        widest = std::max(widest, x);
    }
    return widest;
}

TextRaster Font::Rasterize(std::string_view utf8, int px, bool centreLines) const {
    const auto& info = impl_->info;
    px = std::clamp(px, 4, 512);
    const float scale = stbtt_ScaleForPixelHeight(&info, float(px));
    const auto lines = SplitLines(utf8);
    TextRaster r;
    r.lineHeightPx = px;
    r.lines = int(lines.size());
    r.paddingPx = std::max(2, px / 16);
    std::vector<float> widths;
    for (const auto& line : lines) {
        std::string s;
        float x = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            int adv = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&info, int(line[i]), &adv, &lsb);
            x += adv * scale;
            if (i + 1 < line.size())
                x += scale * stbtt_GetCodepointKernAdvance(&info, int(line[i]), int(line[i + 1]));
        }
        widths.push_back(x);
    }
    const float widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    const int w = int(std::ceil(widest)) + r.paddingPx * 2;
    const int h = px * r.lines + r.paddingPx * 2;
    std::vector<unsigned char> alpha(std::size_t(w) * h, 0);
    const float baseline = impl_->ascent * scale;
    std::vector<unsigned char> glyph;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        float x = r.paddingPx + (centreLines ? (widest - widths[li]) * 0.5f : 0.0f);
        const float y = r.paddingPx + float(li) * px + baseline;
        for (std::size_t i = 0; i < line.size(); ++i) {
            int cp = int(line[i]);
            int adv = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&info, cp, &adv, &lsb);
            float shiftX = x - std::floor(x);
            int x0, y0, x1, y1;
            stbtt_GetCodepointBitmapBoxSubpixel(&info, cp, scale, scale, shiftX, 0, &x0, &y0, &x1, &y1);
            int gw = x1 - x0, gh = y1 - y0;
            if (gw > 0 && gh > 0) {
                glyph.assign(std::size_t(gw) * gh, 0);
                stbtt_MakeCodepointBitmapSubpixel(&info, glyph.data(), gw, gh, gw, scale, scale, shiftX, 0,
                                                  cp);
                int ox = int(std::floor(x)) + x0, oy = int(std::lround(y)) + y0;
                for (int gy = 0; gy < gh; ++gy) {
                    int ty = oy + gy;
                    if (ty < 0 || ty >= h) continue;
                    for (int gx = 0; gx < gw; ++gx) {
                        int tx = ox + gx;
                        if (tx < 0 || tx >= w) continue;
                        unsigned char& dst = alpha[std::size_t(ty) * w + tx];
                        dst = std::max(dst, glyph[std::size_t(gy) * gw + gx]);
                    }
                }
            }
            x += adv * scale;
            if (i + 1 < line.size()) x += scale * stbtt_GetCodepointKernAdvance(&info, cp, int(line[i + 1]));
        }
    }
    r.image.width = w;
    r.image.height = h;
    r.image.rgba.resize(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        r.image.rgba[i * 4 + 0] = 255;
        r.image.rgba[i * 4 + 1] = 255;
        r.image.rgba[i * 4 + 2] = 255;
        r.image.rgba[i * 4 + 3] = alpha[i];
    }
    return r;
}

FontCache& FontCache::Get() {
    return Engine::Current().GetService<FontCache>();
}

std::shared_ptr<Font> FontCache::Find(const std::filesystem::path& requested) {
    std::filesystem::path path = requested.empty() ? Font::DefaultPath() : requested;
    auto it = fonts_.find(path);
    if (it != fonts_.end()) return it->second;
    std::string error;
    auto font = Font::Load(path, &error);
    // A missing font is remembered as none, so the error shows once rather than every frame.
    if (!font) Log::Error("Text: {}; text using it is not drawn", error);
    fonts_[path] = font;
    return font;
}

}  // namespace tv
