/*
 * Turns TrueType data into scaled metrics and glyph pictures, and packs those pictures into one
 * texture that text drawing samples. A character is resolved to a font id and glyph index, and
 * these with a size band form the key under which the atlas finds or rasterises a picture. The
 * atlas grows or starts over in BeginFrame alone, so within a frame a placed glyph keeps its
 * pixels and uvs.
 */
#include "platform/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/assets/AssetReader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tv::ui {

// info keeps pointers into data, so the bytes must stay in place and unchanged for as long as the
// font is used.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

// A failed load leaves loaded_ false, which makes the scales zero and so zeroes the metrics built
// on them. Data under 12 bytes is refused before stb_truetype reads any of it.
bool Font::LoadMemory(std::vector<unsigned char> data) {
    loaded_ = false;
    if (data.size() < 12) return false;
    impl_->data = std::move(data);
    int offset = stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) return false;
    stbtt_GetFontVMetrics(&impl_->info, &ascent_, &descent_, &lineGap_);
    loaded_ = true;
    return true;
}

int Font::GlyphIndex(char32_t cp) const {
    return loaded_ ? stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) : 0;
}
float Font::Scale(float size) const {
    return loaded_ ? stbtt_ScaleForMappingEmToPixels(&impl_->info, size) : 0.0f;
}
float Font::Ascent(float size) const {
    return ascent_ * Scale(size);
}
float Font::Descent(float size) const {
    return descent_ * Scale(size);
}
float Font::LineGap(float size) const {
    return lineGap_ * Scale(size);
}

float Font::Advance(int glyph, float size) const {
    return advanceUnits(glyph) * Scale(size);
}

float Font::Kerning(int left, int right, float size) const {
    if (left == 0 || right == 0) return 0.0f;
    return kerningUnits(left, right) * Scale(size);
}

Font::Bitmap Font::Rasterise(int glyph, float pixelSize) const {
    return RasteriseSubpixel(glyph, Scale(pixelSize), 0.0f);
}

// The box is measured with the same scale and shift as the drawing call, so the bitmap fits the
// glyph. A glyph without pixels, such as a space, gives empty coverage, and so does a font that
// isn't loaded.
Font::Bitmap Font::RasteriseSubpixel(int glyph, float scale, float shiftX) const {
    Bitmap b;
    if (!loaded_) return b;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBoxSubpixel(&impl_->info, glyph, scale, scale, shiftX, 0, &x0, &y0, &x1, &y1);
    b.width = std::max(0, x1 - x0);
    b.height = std::max(0, y1 - y0);
    b.xOffset = x0;
    b.yOffset = y0;
    if (b.width == 0 || b.height == 0) return b;
    b.coverage.assign(static_cast<std::size_t>(b.width) * b.height, 0);
    stbtt_MakeGlyphBitmapSubpixel(&impl_->info, b.coverage.data(), b.width, b.height, b.width, scale, scale,
                                  shiftX, 0, glyph);
    return b;
}

float Font::ScaleForLineHeight(float pixels) const {
    return loaded_ ? stbtt_ScaleForPixelHeight(&impl_->info, pixels) : 0.0f;
}

int Font::advanceUnits(int glyph) const {
    if (!loaded_) return 0;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    return advance;
}

int Font::kerningUnits(int left, int right) const {
    return loaded_ ? stbtt_GetGlyphKernAdvance(&impl_->info, left, right) : 0;
}

// ---------------------------------------------------------------- atlas

namespace {
constexpr int kInitialSize = 512;
// Empty pixels on each side of a glyph keep linear filtering from mixing in its neighbour.
constexpr int kPadding = 1;

void FillClear(ImageData& img, int w, int h) {
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    // White under zero alpha: filtering at a glyph's edge fades it out without darkening it, and
    // Get has only alpha to write.
    for (std::size_t i = 0; i < img.rgba.size(); i += 4)
        img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 255;
}
}  // namespace

GlyphAtlas::GlyphAtlas() {
    FillClear(image_, kInitialSize, kInitialSize);
    image_.linearFilter = true;
}

// Keeps the image size but forgets the placements, so uvs taken earlier no longer match the
// pixels; the new epoch tells holders so.
void GlyphAtlas::Reset() {
    glyphs_.clear();
    shelves_.clear();
    usedHeight_ = 0;
    FillClear(image_, image_.width, image_.height);
    ++image_.version;
    ++epoch_;
}

// Doubles the height when it is no larger than the width, otherwise the width: 512x512 becomes
// 512x1024, then 1024x1024. Rows keep their pixel positions, so glyphs_ and shelves_ stay valid
// and the epoch stays put, but uvs must be worked out from the new size.
void GlyphAtlas::Grow() {
    int w = image_.width, h = image_.height;
    int nw = w, nh = h;
    if (h <= w) {
        nh = h * 2;
    } else {
        nw = w * 2;
    }
    ImageData bigger;
    FillClear(bigger, nw, nh);
    for (int y = 0; y < h; ++y) {
        std::memcpy(&bigger.rgba[static_cast<std::size_t>(y) * nw * 4],
                    &image_.rgba[static_cast<std::size_t>(y) * w * 4], static_cast<std::size_t>(w) * 4);
    }
    bigger.version = image_.version + 1;
    bigger.linearFilter = image_.linearFilter;
    image_ = std::move(bigger);
}

void GlyphAtlas::BeginFrame() {
    // Growing once shelves cover over half the height makes refused glyphs less likely; at 512
    // rows that starts with 257 used.
    bool crowded = usedHeight_ * 2 > image_.height;
    bool full = image_.width >= kMaxSize && image_.height >= kMaxSize;
    if (full) {
        // Start over only when glyphs were actually refused, or a crowded atlas would reset every frame.
        if (overflowed_) Reset();
        overflowed_ = false;
        return;
    }
    if (!overflowed_ && !crowded) return;
    overflowed_ = false;
    // Grow between frames only: glyph uvs already in a draw list must keep their meaning.
    Grow();
}

// Shelf packing: a box goes to the first shelf with room whose height it fills to at least three
// quarters, so a shelf 40 high takes boxes of 30 to 40. Otherwise a new shelf opens below the
// last, as tall as the box. Width is tested against the current image, so widening it gives old
// shelves room again.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w > image_.width || h > image_.height) return false;
    for (Shelf& s : shelves_) {
        if (h <= s.height && h * 4 >= s.height * 3 && s.x + w <= image_.width) {
            x = s.x;
            y = s.y;
            s.x += w;
            return true;
        }
    }
    if (usedHeight_ + h > image_.height) return false;
    shelves_.push_back({usedHeight_, h, w});
    x = 0;
    y = usedHeight_;
    usedHeight_ += h;
    return true;
}

// The key holds the font id in bits 60 and 61, the band in 32 to 47 and the glyph in 0 to 31, so
// only fontId values 0 to 3 stay distinct. The returned reference survives further inserts but not
// a Reset.
const AtlasGlyph& GlyphAtlas::Get(const Font& font, int fontId, int glyph, int band) {
    std::uint64_t key = (static_cast<std::uint64_t>(fontId & 3) << 60) |
                        (static_cast<std::uint64_t>(band & 0xFFFF) << 32) | static_cast<std::uint32_t>(glyph);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Font::Bitmap bmp = font.Rasterise(glyph, static_cast<float>(band));
    AtlasGlyph g;
    g.xOffset = bmp.xOffset;
    g.yOffset = bmp.yOffset;
    g.width = bmp.width;
    g.height = bmp.height;
    if (bmp.width == 0 || bmp.height == 0) {
        g.valid = true;  // a space: nothing to draw, nothing to place
        return glyphs_.emplace(key, g).first->second;
    }
    int x = 0, y = 0;
    if (!Place(bmp.width + kPadding * 2, bmp.height + kPadding * 2, x, y)) {
        overflowed_ = true;
        static const AtlasGlyph kMissing;
        return kMissing;  // not cached: placed again after the atlas grows
    }
    g.x = x + kPadding;
    g.y = y + kPadding;
    for (int row = 0; row < bmp.height; ++row) {
        for (int col = 0; col < bmp.width; ++col) {
            std::size_t dst = (static_cast<std::size_t>(g.y + row) * image_.width + g.x + col) * 4 + 3;
            image_.rgba[dst] = bmp.coverage[static_cast<std::size_t>(row) * bmp.width + col];
        }
    }
    ++image_.version;
    g.valid = true;
    return glyphs_.emplace(key, g).first->second;
}

// ---------------------------------------------------------------- library

FontLibrary::FontLibrary() = default;

FontAssets& FontAssets::Get() {
    if (Engine* engine = Engine::TryCurrent()) return engine->GetService<FontAssets>();
    static FontAssets standalone;  // tools and benchmarks, as Assets()
    return standalone;
}

std::shared_ptr<const Font> FontAssets::Find(std::string_view logicalPath, std::string* error) {
    auto it = fonts_.find(logicalPath);
    if (it == fonts_.end()) {
        Entry entry;
        AssetData asset = Assets().Read(logicalPath);
        auto font = std::make_shared<Font>();
        if (!asset) {
            entry.error = asset.error;
        } else if (!font->LoadMemory(std::vector<unsigned char>(asset.bytes->begin(), asset.bytes->end()))) {
            entry.error = "not a TrueType font: " + asset.location;
        } else {
            entry.font = std::move(font);
        }
        it = fonts_.emplace(std::string(logicalPath), std::move(entry)).first;
    }
    if (error) *error = it->second.error;
    return it->second.font;
}

// tried_ is set before loading, so a failure isn't attempted or logged again. One face is enough
// for true, since font() substitutes it for the other.
bool FontLibrary::EnsureLoaded() {
    if (tried_) return ok_;
    tried_ = true;
    std::string regularError, boldError;
    regular_ = FontAssets::Get().Find(FontAssets::kRegular, &regularError);
    bold_ = FontAssets::Get().Find(FontAssets::kBold, &boldError);
    if (!regular_ && !bold_) {
        Log::Error("UI: no font, labels will be empty: {}; {}. Is TARVANO_ASSETS right?", regularError,
                   boldError);
        return ok_ = false;
    }
    if (!regular_) Log::Error("UI: {}; using the bold font for all text.", regularError);
    if (!bold_) Log::Error("UI: {}; bold text uses the regular font.", boldError);
    return ok_ = true;
}

const Font& FontLibrary::font(FontStyle style) {
    EnsureLoaded();
    const auto& first = style == FontStyle::Bold ? bold_ : regular_;
    const auto& other = style == FontStyle::Bold ? regular_ : bold_;
    if (first) return *first;
    if (other) return *other;
    static const Font kNone;  // nothing loaded: every metric reads zero
    return kNone;
}

const Font& FontLibrary::fontById(int id) {
    return font(id == 1 ? FontStyle::Bold : FontStyle::Regular);
}

// When both faces lack the character the result is glyph 0 with the preferred id; -1 comes back
// just when no font loaded, and glyph is then untouched. With one face loaded, both ids lead to it
// through fontById.
int FontLibrary::ResolveGlyph(FontStyle style, char32_t cp, int& glyph) {
    if (!EnsureLoaded()) return -1;
    int preferred = style == FontStyle::Bold ? 1 : 0;
    for (int id : {preferred, 1 - preferred}) {
        const Font& f = fontById(id);
        if (!f.loaded()) continue;
        glyph = f.GlyphIndex(cp);
        if (glyph != 0) return id;
    }
    // Neither has it: the preferred font's missing-glyph box.
    glyph = 0;
    return fontById(preferred).loaded() ? preferred : 1 - preferred;
}

// Above 48 pixels sizes snap to sixteenths of a doubling, so nearby sizes share atlas glyphs: 70
// is 8.7 steps up, rounded to 9, which gives band 71. The negated test also sends NaN to band 1.
int FontLibrary::BandFor(float px) {
    if (!(px > 0.0f)) return 1;
    if (px <= 48.0f) return std::max(1, static_cast<int>(std::lround(px)));
    float steps = std::round(std::log2(px / 48.0f) * 16.0f);
    float band = 48.0f * std::exp2(steps / 16.0f);
    return std::min(256, static_cast<int>(std::lround(band)));
}

}  // namespace tv::ui
