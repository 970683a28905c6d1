#pragma once
// Names of the 32 object layers. Scene code fills them; physics, the renderer and game code look them
// up. Header only, so that modules that do not link the physics layer can use it too. Layer 0 is
// "Default" and layer 21 "PlayerCar" from the start; a name can be given to one layer only.
#include <array>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineService.h"
#include "platform/engine/Log.h"

namespace tv {

class LayerNames final : public EngineService {
  public:
    static constexpr int kCount = 32;
    LayerNames() {
        names_[0] = "Default";
        names_[kPlayerCar] = "PlayerCar";
    }
    static constexpr int kPlayerCar = 21;
    static constexpr int kSmashProps = 7;

    bool SetName(int layer, std::string_view name) {
        if (layer < 0 || layer >= kCount) {
            Log::Error("Layer {} is out of range 0..31; name '{}' not set.", layer, name);
            return false;
        }
        int existing = Find(name);
        if (existing >= 0 && existing != layer) {
            Log::Error("Layer name '{}' already names layer {}.", name, existing);
            return false;
        }
        names_[static_cast<std::size_t>(layer)] = std::string(name);
        return true;
    }
    int Find(std::string_view name) const {
        if (name.empty()) return -1;
        for (int i = 0; i < kCount; ++i) {
            if (names_[static_cast<std::size_t>(i)] == name) return i;
        }
        return -1;
    }
    const std::string& Name(int layer) const {
        static const std::string none;
        return layer >= 0 && layer < kCount ? names_[static_cast<std::size_t>(layer)] : none;
    }

  private:
    std::array<std::string, kCount> names_;
};

struct LayerMask {
    static constexpr std::uint32_t kEverything = 0xffffffffu;
    static int NameToLayer(std::string_view name) {
        return Engine::Current().GetService<LayerNames>().Find(name);
    }
    static std::string LayerToName(int layer) {
        return Engine::Current().GetService<LayerNames>().Name(layer);
    }
    static bool SetLayerName(int layer, std::string_view name) {
        return Engine::Current().GetService<LayerNames>().SetName(layer, name);
    }
    // Mask of the named layers; unknown names are skipped.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names) {
        std::uint32_t mask = 0;
        for (auto n : names) {
            int l = NameToLayer(n);
            if (l >= 0) mask |= 1u << l;
        }
        return mask;
    }
    static constexpr std::uint32_t Of(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
};

}  // namespace tv
