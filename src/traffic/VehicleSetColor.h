#pragma once
// A random body colour for a traffic car, written into each body renderer's own property block so
// that every car keeps sharing one body material.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"

namespace tv {
class MeshRenderer;
}

namespace tv::traffic {

class VehicleSetColor final : public Component {
  public:
    std::vector<Color> colors;
    std::vector<Ref<MeshRenderer>> bodyRenderer;

    void OnEnable() override { SetColor(); }
    void Start() override { SetColor(); }
    // Picks one of `colors` for every body renderer; with no colours the bodies keep their own.
    void SetColor();

  private:
    MaterialPropertyBlock block_;
};

}  // namespace tv::traffic
