#pragma once
// Fonts through stb_truetype and the glyph atlas they share. Layout uses exact scaled metrics; glyphs
// are rasterised per pixel-size band (whole pixels up to 48 px, then ~4 % steps) so that text is crisp
// at the size it is drawn. The atlas (one RGBA ImageData: white, coverage in alpha) grows on demand up
// to 2048² and starts over when full (its epoch changes; labels then lay out again).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/ui/DrawList.h"

namespace tv::ui {

enum class FontStyle : std::uint8_t { Regular = 0, Bold = 1 };

class Font {
  public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool LoadMemory(std::vector<unsigned char> data);
    bool loaded() const { return loaded_; }

    int GlyphIndex(char32_t codepoint) const;  // 0 when the font has none
    // Metrics for a font size in units (the em size).
    float Scale(float size) const;
    float Ascent(float size) const;
    float Descent(float size) const;  // negative
    float LineGap(float size) const;
    float Advance(int glyph, float size) const;
    float Kerning(int left, int right, float size) const;

    // Rasterises one glyph at `pixelSize`; coverage row-major, box relative to the pen at the baseline
    // (y down).
    struct Bitmap {
        int width = 0, height = 0, xOffset = 0, yOffset = 0;
        std::vector<std::uint8_t> coverage;
    };
    Bitmap Rasterise(int glyph, float pixelSize) const;
    // The same for a scale in font units per pixel and a sub-pixel pen offset (world text places glyphs
    // on a fractional pen and sizes by line height, not em).
    Bitmap RasteriseSubpixel(int glyph, float scale, float shiftX) const;
    // Scale that makes ascent minus descent `pixels` tall.
    float ScaleForLineHeight(float pixels) const;
    int ascentUnits() const { return ascent_; }
    int advanceUnits(int glyph) const;
    int kerningUnits(int left, int right) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool loaded_ = false;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

struct AtlasGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // pixels in the atlas
    int xOffset = 0, yOffset = 0;             // pixels from the pen at the baseline, y down
    bool valid = false;                       // false: did not fit this frame
};

class GlyphAtlas {
  public:
    GlyphAtlas();
    const AtlasGlyph& Get(const Font& font, int fontId, int glyph, int bandPixels);
    ImageData& image() { return image_; }
    const ImageData& image() const { return image_; }
    std::uint64_t epoch() const { return epoch_; }
    // Starts over if the atlas overflowed since the last call; called before a frame is built.
    void BeginFrame();
    std::size_t glyphCount() const { return glyphs_.size(); }

    static constexpr int kMaxSize = 2048;

  private:
    bool Place(int w, int h, int& x, int& y);
    void Grow();
    void Reset();

    ImageData image_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    struct Shelf {
        int y, height, x;
    };
    std::vector<Shelf> shelves_;
    int usedHeight_ = 0;
    std::uint64_t epoch_ = 1;
    bool overflowed_ = false;
};

// Every font the game draws with, read from the assets once per engine and shared by the UI and world
// text: one copy of each face, whoever asks first.
class FontAssets final : public EngineService {
  public:
    static FontAssets& Get();  // with no engine, one for the process (as Assets())
    // None, with the reason in `error`, when the asset is missing or not a TrueType font; the answer is
    // kept, so a missing font is read (and reported by the caller) once.
    std::shared_ptr<const Font> Find(std::string_view logicalPath, std::string* error = nullptr);

    static constexpr std::string_view kRegular = "fonts/DejaVuSans.ttf";
    static constexpr std::string_view kBold = "fonts/DejaVuSans-Bold.ttf";

  private:
    struct Entry {
        std::shared_ptr<const Font> font;
        std::string error;
    };
    std::map<std::string, Entry, std::less<>> fonts_;
};

// The UI's fonts: DejaVu Sans and Sans Bold from assets/fonts; no system folder is read.
class FontLibrary {
  public:
    FontLibrary();
    // Loads both fonts on first use; false (and an error line) when neither is found.
    bool EnsureLoaded();
    const Font& font(FontStyle style);
    // The other style's font when this one lacks the glyph (id 0 regular, 1 bold); -1 if none has it.
    int ResolveGlyph(FontStyle style, char32_t codepoint, int& glyph);
    const Font& fontById(int id);
    GlyphAtlas& atlas() { return atlas_; }

    static int BandFor(float pixelSize);

  private:
    std::shared_ptr<const Font> regular_;
    std::shared_ptr<const Font> bold_;
    bool tried_ = false;
    bool ok_ = false;
    GlyphAtlas atlas_;
};

}  // namespace tv::ui
