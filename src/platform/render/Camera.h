#pragma once
// A view into the scene. Cameras draw in order of depth (lowest first); each one draws only the
// renderers whose layer bit is set in its cullingMask (see RenderLayers.h).
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Color.h"

namespace tv {

enum class CameraClear { Sky, SolidColor, DepthOnly };

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};
};

// Six planes (xyz normal pointing in, w distance) taken from a view-projection matrix.
struct Frustum {
    glm::vec4 planes[6];
    static Frustum FromMatrix(const glm::mat4& viewProjection);
    bool Intersects(const Bounds& b) const;
};

class Camera : public Component {
  public:
    float fieldOfViewDeg = 60.0f;  // vertical
    float nearClipM = 0.3f;
    float farClipM = 1000.0f;
    std::uint32_t cullingMask = 0xffffffffu;
    float depth = 0.0f;
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    glm::vec4 viewportRect{0, 0, 1, 1};  // x, y, width, height in 0..1 of the target, origin bottom left
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half height in metres

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ViewProjection(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }
    bool SeesLayer(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }

    // Target pixels with the origin at the top left and y down (as the UI lays out); z is the distance
    // in front of the camera (negative behind it).
    glm::vec3 WorldToScreenPixel(glm::vec3 world, glm::vec2 targetPixels) const;
    Ray ScreenPixelToRay(glm::vec2 pixel, glm::vec2 targetPixels) const;

    // The enabled camera tagged "MainCamera", or else the enabled camera of lowest depth.
    static Camera* Main();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tv
