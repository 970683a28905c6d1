#pragma once
// World text (signs, 3-D labels) in the UI's typefaces: the faces come from ui::FontAssets, one copy
// per engine read from the assets, and a whole string rasterises into one alpha image. FontCache keeps
// the fonts an engine has asked for.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/render/Texture.h"
#include "platform/ui/Font.h"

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
    // A font asset by logical path ("fonts/DejaVuSans-Bold.ttf"), shared with the UI.
    static std::shared_ptr<Font> Load(const std::filesystem::path& logicalPath, std::string* error = nullptr);
    static std::filesystem::path DefaultPath();  // DejaVu Sans Bold, the UI's bold face

    // Lines are separated by '\n' and centred on the widest when centre is set.
    TextRaster Rasterize(std::string_view utf8, int pixelsPerLine, bool centreLines) const;
    // Width in pixels of the widest line at this line height.
    float MeasureWidth(std::string_view utf8, int pixelsPerLine) const;
    bool HasGlyph(char32_t codepoint) const;

    explicit Font(std::shared_ptr<const ui::Font> face);
    ~Font();

  private:
    std::shared_ptr<const ui::Font> face_;
};

class FontCache : public EngineService {
  public:
    static FontCache& Get();
    // Empty path: the default font. None (and one error line) when the asset cannot be used.
    std::shared_ptr<Font> Find(const std::filesystem::path& logicalPath = {});

  private:
    std::map<std::filesystem::path, std::shared_ptr<Font>> fonts_;
};

}  // namespace tv
