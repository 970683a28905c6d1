#pragma once
// Lights. One directional light is the sun (the brightest enabled one, with shadows when it casts
// them and the quality settings allow); up to four point lights add local light.
#include "platform/engine/Component.h"
#include "platform/render/Color.h"

namespace tv {

enum class LightType { Directional, Point };

class Light : public Component {
  public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    float rangeM = 10.0f;          // point lights
    bool castShadows = true;       // directional lights
    float shadowStrength = 0.85f;  // 0: no darkening, 1: shadowed areas get ambient light only

    // The direction light travels in (the object's forward).
    glm::vec3 direction() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tv
