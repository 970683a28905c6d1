/*
 * Keeps the 32 layer names in a fixed array and turns names into layer numbers and bit masks.
 * SetLayerName and GetMask both look names up through NameToLayer, an exact, case-sensitive scan,
 * and since SetLayerName refuses a name another layer holds, a non-empty name belongs to one layer
 * at most.
 */
#include "platform/render/RenderLayers.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tv {

RenderLayers::RenderLayers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

RenderLayers& RenderLayers::Get() {
    return Engine::Current().GetService<RenderLayers>();
}

int RenderLayers::NameToLayer(std::string_view name) const {
    // Layers without a name hold empty strings, so an empty name would otherwise match the first
    // of them, layer 3 at the start.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i) {
        if (names_[i] == name) return i;
    }
    return -1;
}

std::string RenderLayers::LayerToName(int layer) const {
    return layer >= 0 && layer < 32 ? names_[layer] : std::string();
}

bool RenderLayers::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= 32) return false;
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) return false;
    names_[layer] = std::string(name);
    return true;
}

std::uint32_t RenderLayers::GetMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (auto n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Error("RenderLayers: no layer is named \"{}\"; register it with SetLayerName first", n);
            continue;
        }
        mask |= MaskOf(layer);
    }
    return mask;
}

}  // namespace tv
