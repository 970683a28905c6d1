#pragma once
// The customizer's decal content: stickers (white-on-clear images the game tints), camouflages, pro
// camouflages (body and rims, sold in diamond tiers) and holograms (iridescent finishes a paint shader
// animates). The lists, their order and each entry's look are described in
// assets/customization/decals.json; the code here draws what the file describes, deterministically, so
// the same index shows the same picture on every run and every car.
//
// Textures are drawn on first request and kept by the engine's catalogue (one per engine), so the
// second request of any texture or thumbnail costs a map lookup.
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace tv::content {

enum class DecalKind { Sticker, Camouflage, ProCamouflage, Hologram };
inline constexpr int kDecalKindCount = 4;
std::string_view DecalKindName(DecalKind kind);  // "sticker", "camouflage", "proCamouflage", "hologram"

inline constexpr std::string_view kDecalsAsset = "customization/decals.json";
inline constexpr int kProCamouflageCount = 52;

struct ProCamouflageTier {
    std::string_view name;  // "BASIC", "ELITE", "PRO", "PRO++"
    Color color;            // the tier label's colour
    int bodyPriceDiamonds;
    int rimPriceDiamonds;
};
inline constexpr int kProTierCount = 4;
const ProCamouflageTier& ProTierInfo(int tier);  // tier clamped into 0..3
// The tier of pro camouflage `index`, or -1 outside 0..51.
int ProCamouflageTierOf(int index);

// One entry as the designers describe it.
struct DecalEntry {
    std::string id;    // stable, for tools
    std::string name;  // for choice screens
    DecalKind kind = DecalKind::Sticker;
    std::string generator;      // which drawing routine
    std::vector<Color> colors;  // palette, in the generator's order (stickers: grey levels)
    std::uint32_t seed = 1;
    float detail = 1.0f;  // pattern scale: higher is finer
    int sizePx = 256;
    // Body finish.
    float gloss = 0.5f;
    float metallic = 0.0f;
    int tier = -1;  // pro camouflages only
    // Holograms: what the paint shader animates.
    float hueShiftSpeed = 0.0f;                    // hue turns per second
    std::array<float, 2> scrollSpeed{0.0f, 0.0f};  // texture widths per second
    float fresnelStrength = 0.0f;                  // 0..1, how much the rim of the body shifts colour
};

class DecalCatalogue : public EngineService {
  public:
    // The engine's catalogue, read from the shipped file on first use. A broken file is logged once
    // and leaves every list empty.
    static DecalCatalogue& Get();

    // Reads a description; on any problem error() names the file and the field and the lists are empty.
    bool Load(const nlohmann::json& root, const std::string& fileLabel);
    bool LoadAsset(std::string_view logicalPath = kDecalsAsset);

    const std::string& error() const { return error_; }
    int Count(DecalKind kind) const { return int(lists_[int(kind)].size()); }
    const std::vector<DecalEntry>& List(DecalKind kind) const { return lists_[int(kind)]; }
    // Null outside the list.
    const DecalEntry* Find(DecalKind kind, int index) const;

    // The entry's full texture, drawn once; null outside the list.
    std::shared_ptr<Texture> GetTexture(DecalKind kind, int index);
    // For drawing ahead on another thread (DrawDecal of a copy of the entry): whether the texture is
    // there yet, and keeping such a picture as the entry's texture unless one already is (null outside
    // the list). The catalogue itself is for the main thread only.
    bool HasTexture(DecalKind kind, int index) const;
    std::shared_ptr<Texture> AdoptTexture(DecalKind kind, int index, Image image);
    // A finish (camouflage, pro camouflage, hologram) as a body or rim material: CarPaint with the
    // texture in "_MainTex", the entry's gloss and metal; holograms also carry "_HueShiftSpeed",
    // "_ScrollSpeedX", "_ScrollSpeedY" and "_FresnelStrength". Shared: clone before changing. Null for
    // stickers and outside the list.
    std::shared_ptr<Material> GetFinishMaterial(DecalKind kind, int index);
    // A small picture for choice grids (a sticker on a neutral swatch, a finish as a rounded swatch),
    // drawn once per size; null outside the list or outside 8..512 px.
    std::shared_ptr<Texture> GetThumbnail(DecalKind kind, int index, int sizePx);

    std::size_t cachedTextureBytes() const;

  private:
    void Clear();
    bool loaded_ = false;
    std::string error_;
    std::array<std::vector<DecalEntry>, kDecalKindCount> lists_;
    std::map<std::pair<int, int>, std::shared_ptr<Texture>> textures_;
    std::map<std::pair<int, int>, std::shared_ptr<Material>> materials_;
    std::map<std::array<int, 3>, std::shared_ptr<Texture>> thumbnails_;
};

// Shorthand for choice grids: DecalCatalogue::Get().GetThumbnail(...).
std::shared_ptr<Texture> DecalThumbnail(DecalKind kind, int index, int sizePx);

// The drawing routines (DecalArt.cpp, CamouflageArt.cpp), pure functions of the entry. An unknown
// generator name is refused by the loader; here it draws nothing (a clear image).
Image DrawSticker(const DecalEntry& e);
Image DrawCamouflage(const DecalEntry& e);
Image DrawProCamouflage(const DecalEntry& e);
Image DrawHologram(const DecalEntry& e);
// The entry's full picture by its kind; touches nothing shared, so any thread may call it.
Image DrawDecal(const DecalEntry& e);
bool IsKnownDecalGenerator(DecalKind kind, std::string_view generator);

}  // namespace tv::content
