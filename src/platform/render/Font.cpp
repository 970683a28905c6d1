/*
 * Lays out and rasterises whole strings with the UI's font faces. Text goes from UTF-8 to code
 * points, to glyph indices per line, to widths from advances and kerning, and then into one
 * coverage buffer that becomes the alpha of a white image. MeasureWidth and Rasterize share the
 * splitting and width code, so they agree on the widest line at equal sizes. FontCache stands in
 * front of Load and keeps its results, failures included.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/RichText.h"

namespace tv {

std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    // The decoder moves i past the bytes it read, so the loop has no step of its own.
    for (std::size_t i = 0; i < s.size();) out.push_back(ui::DecodeUtf8(s, i));
    return out;
}

Font::Font(std::shared_ptr<const ui::Font> face) : face_(std::move(face)) {}
Font::~Font() = default;

std::filesystem::path Font::DefaultPath() {
    return std::filesystem::path(ui::FontAssets::kBold);
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& logicalPath, std::string* error) {
    std::string why;
    auto face = ui::FontAssets::Get().Find(logicalPath.generic_string(), &why);
    if (!face) {
        if (error) *error = "cannot open font: " + why;
        return nullptr;
    }
    return std::make_shared<Font>(std::move(face));
}

bool Font::HasGlyph(char32_t cp) const {
    // Index 0 is the missing-glyph entry of a TrueType face.
    return face_->GlyphIndex(cp) != 0;
}

namespace {
// Glyph indices per line.
std::vector<std::vector<int>> SplitLines(const ui::Font& face, std::string_view utf8) {
    // Starting with one line means empty text still has a line, and "a\n" has two.
    std::vector<std::vector<int>> lines(1);
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c == U'\n')
            lines.emplace_back();
        else if (c != U'\r')
            lines.back().push_back(face.GlyphIndex(c));
    }
    return lines;
}

float LineWidth(const ui::Font& face, const std::vector<int>& line, float scale) {
    float x = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        x += face.advanceUnits(line[i]) * scale;
        // Kerning applies only between neighbours; Rasterize repeats this rule so that its pen
        // ends where the measured width says.
        if (i + 1 < line.size()) x += scale * face.kerningUnits(line[i], line[i + 1]);
    }
    return x;
}
}  // namespace

float Font::MeasureWidth(std::string_view utf8, int px) const {
    float scale = face_->ScaleForLineHeight(float(px));
    float widest = 0;
    for (const auto& line : SplitLines(*face_, utf8))
        widest = std::max(widest, LineWidth(*face_, line, scale));
    return widest;
}

TextRaster Font::Rasterize(std::string_view utf8, int px, bool centreLines) const {
    // MeasureWidth does not clamp, so outside 4..512 its result differs from the raster's width.
    px = std::clamp(px, 4, 512);
    const float scale = face_->ScaleForLineHeight(float(px));
    const auto lines = SplitLines(*face_, utf8);
    TextRaster r;
    r.lineHeightPx = px;
    r.lines = int(lines.size());
    r.paddingPx = std::max(2, px / 16);
    std::vector<float> widths;
    for (const auto& line : lines) widths.push_back(LineWidth(*face_, line, scale));
    const float widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    // A widest line of 100.3 at 32 px over two lines gives padding 2, width 101 + 4 = 105 and
    // height 64 + 4 = 68.
    const int w = int(std::ceil(widest)) + r.paddingPx * 2;
    const int h = px * r.lines + r.paddingPx * 2;
    std::vector<unsigned char> alpha(std::size_t(w) * h, 0);
    const float baseline = face_->ascentUnits() * scale;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        float x = r.paddingPx + (centreLines ? (widest - widths[li]) * 0.5f : 0.0f);
        const float y = r.paddingPx + float(li) * px + baseline;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const int g = line[i];
            // The fraction of x goes into the glyph's shape and the whole part into its column: x
            // = 10.25 draws at column 10, shifted by 0.25. Vertically the baseline is rounded to a
            // whole pixel.
            ui::Font::Bitmap glyph = face_->RasteriseSubpixel(g, scale, x - std::floor(x));
            int ox = int(std::floor(x)) + glyph.xOffset, oy = int(std::lround(y)) + glyph.yOffset;
            for (int gy = 0; gy < glyph.height; ++gy) {
                int ty = oy + gy;
                // A glyph can reach beyond its advance or line height, so pixels outside the image
                // are dropped.
                if (ty < 0 || ty >= h) continue;
                for (int gx = 0; gx < glyph.width; ++gx) {
                    int tx = ox + gx;
                    if (tx < 0 || tx >= w) continue;
                    unsigned char& dst = alpha[std::size_t(ty) * w + tx];
                    // Taking the larger coverage keeps a glyph's empty edge from erasing a
                    // neighbour that kerning has pulled under it.
                    dst = std::max(dst, glyph.coverage[std::size_t(gy) * glyph.width + gx]);
                }
            }
            x += face_->advanceUnits(g) * scale;
            if (i + 1 < line.size()) x += scale * face_->kerningUnits(g, line[i + 1]);
        }
    }
    r.image.width = w;
    r.image.height = h;
    r.image.rgba.resize(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        // Transparent pixels are white too, so filtering at glyph edges mixes in no dark colour.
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
    // An empty request is stored under the default path, so both ways of asking share one entry.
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
