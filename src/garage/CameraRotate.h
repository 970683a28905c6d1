#pragma once
// The garage's orbit camera, on the garage camera object. It circles the shown car: drag to turn, pinch,
// wheel or the "Zoom" axis to zoom, and a slow drift once left alone. The garage screens switch it to
// preset views (pitch, yaw, distance) that it eases into, and it holds still while the settings or bank
// screen is open. Reach it as CameraRotate::Instance().
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/SceneSingleton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"

namespace tv {

class CameraRotate : public SceneSingleton<CameraRotate> {
  public:
    Ref<GameObject> targetObject;
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    float setDesiredDistance = 0.0f;
    float averageDistance = 5.0f;
    float maxDistance = 20.0f;
    float minDistance = 0.6f;
    float xSpeed = 200.0f;
    float ySpeed = 200.0f;
    int yMinLimit = -80;
    int yMaxLimit = 80;
    int zoomSpeed = 40;
    float zoomDampening = 5.0f;
    float rotateOnOff = 1.0f;
    float xDeg = 0.0f;
    float yDeg = 0.0f;
    float currentDistance = 0.0f;
    float desiredDistance = 0.0f;
    glm::quat currentRotation{1, 0, 0, 0};
    glm::quat desiredRotation{1, 0, 0, 0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 position{0.0f};
    float idleTimer = 0.0f;
    float idleSmooth = 0.0f;
    bool isRotating = true;
    bool isPressedUi = false;
    glm::vec3 refPos{0.0f};
    float movementTime = 0.12f;
    // Screen panels that cover part of the view in a preset (the upgrade panel and the car's stats card):
    // the preset frames the target in the largest part of the screen they leave free, far enough back
    // that frameSpanM across and frameHeightM up fit there.
    Ref<ui::RectTransform> coveringPanel;
    Ref<ui::RectTransform> coveringCard;
    float frameSpanM = 6.5f;
    float frameHeightM = 2.6f;

    static constexpr double kGetTargetDelaySeconds = 0.05;

    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

    void GetTarget();
    void SetCameraRotation(int rotX, int rotY, float desired);
    void SetDefaultCameraRotation(int x) { xDeg = static_cast<float>(x); }
    static float ClampAngle(float angle, float min, float max);

    // The orbit's current yaw as the screens' presets read it (0..360).
    float CurrentYaw() const;
    bool hasTarget() const { return targetReady_ && targetObject; }

    // The free part of the screen beside the covering panels, as 0..1 of the screen (y down); the whole
    // screen without them. FreeScreenSpan() is its extent across.
    ui::Rect FreeScreenRect() const;
    glm::vec2 FreeScreenSpan() const;

  private:
    void ScheduleGetTarget();
    // The sideways shift and the distance that put the target in the middle of the free span.
    glm::vec3 FramingShift(float& distance) const;
    bool targetReady_ = false;
};

// Critically damped approach of current to target (velocity kept in `velocity`), as camera rigs use.
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float deltaTime);

}  // namespace tv
