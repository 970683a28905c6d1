#pragma once
// Layer names for camera culling masks. The renderer keeps its own small table (it does not depend on
// the physics module); game code registering a layer name should register it in both. Layers are the
// GameObject layer numbers 0..31; a mask has bit N set for layer N. One table per engine.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/engine/EngineService.h"

namespace tv {

class RenderLayers : public EngineService {
  public:
    RenderLayers();
    // The table of the current engine.
    static RenderLayers& Get();

    // -1 when no layer has this name.
    int NameToLayer(std::string_view name) const;
    // Empty for a layer without a name or out of range.
    std::string LayerToName(int layer) const;
    // False (and the table unchanged) when the layer is out of range or the name is taken by another.
    bool SetLayerName(int layer, std::string_view name);
    // Unknown names are skipped (and logged), so a typo never widens a mask.
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;

    static constexpr std::uint32_t kEverything = 0xffffffffu;
    static constexpr std::uint32_t MaskOf(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
    static constexpr bool MaskHasLayer(std::uint32_t mask, int layer) { return (mask & MaskOf(layer)) != 0; }

  private:
    std::array<std::string, 32> names_;
};

}  // namespace tv
