#pragma once
// TrueType fonts for world text, through stb_truetype. Fonts are loaded once per engine (FontCache)
// and rasterise a whole string into one alpha image.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/render/Texture.h"

namespace tv {

// Code points of a UTF-8 string; bad bytes become U+FFFD rather than being dropped or read past.
std::vector<char32_t> DecodeUtf8(std::string_view text);

struct TextRaster {
    Image image;  // white, alpha = coverage; rows top to bottom
    int lineHeightPx = 0;
    int lines = 0;
    int paddingPx = 0;  // transparent border on every side
};

class Font {
  public:
    static std::shared_ptr<Font> Load(const std::filesystem::path& path, std::string* error = nullptr);
    static std::filesystem::path DefaultPath();  // DejaVu Sans Bold

    // Lines are separated by '\n' and centred on the widest when centre is set.
    TextRaster Rasterize(std::string_view utf8, int pixelsPerLine, bool centreLines) const;
    // Width in pixels of the widest line at this line height.
    float MeasureWidth(std::string_view utf8, int pixelsPerLine) const;
    bool HasGlyph(char32_t codepoint) const;

    Font();
    ~Font();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class FontCache : public EngineService {
  public:
    static FontCache& Get();
    // Empty path: the default font. None (and one error line) when the file cannot be used.
    std::shared_ptr<Font> Find(const std::filesystem::path& path = {});

  private:
    std::map<std::filesystem::path, std::shared_ptr<Font>> fonts_;
};

}  // namespace tv
