#pragma once
// The driving camera, on the object that holds the scene's Camera: chase, far chase, hood and interior
// views of the player vehicle (or of `target`), cycled by the change-camera input (the C key, the
// gamepad's Y, the dashboard's camera button). The chase views follow the car's heading smoothly (so a
// drift shows its angle), look ahead and widen the field of view with speed, and never end up inside
// walls: a sphere cast from the car pulls the camera in, and it keeps clear of the ground.
//
// Placement happens in LateUpdate, after the car has moved for the frame.
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace tv {

class VehicleController;
class Camera;

enum class VehicleCameraMode { Chase = 0, FarChase = 1, Hood = 2, Interior = 3 };
inline constexpr int kVehicleCameraModeCount = 4;

struct ChaseRig {
    float distanceM = 6.0f;              // behind the car at rest
    float heightM = 2.0f;                // above the car's origin
    float lookHeightM = 1.0f;            // the point looked at, above the car's origin
    float extraDistanceAtSpeedM = 1.2f;  // pulled back a little more at fovFullSpeedKmh
};

class VehicleCamera final : public Component {
  public:
    VehicleCameraMode mode = VehicleCameraMode::Chase;
    Ref<VehicleController> target;  // none: the active player vehicle

    ChaseRig chase{6.0f, 2.0f, 1.0f, 1.2f};
    ChaseRig farChase{9.5f, 3.3f, 1.2f, 1.8f};
    float headingSharpness = 4.0f;   // 1/s: how fast the view swings round behind the car
    float heightSharpness = 6.0f;    // 1/s: bumps and jumps are softened
    float lookAheadPerKmh = 0.025f;  // metres looked ahead per km/h
    float maxLookAheadM = 4.0f;
    float baseFovDeg = 60.0f;
    float maxFovWidenDeg = 9.0f;
    float fovFullSpeedKmh = 180.0f;

    glm::vec3 hoodOffset{0.0f, 1.25f, 0.35f};  // car space
    // The driver's eyes, car space, for a car without a child named kInteriorAnchorName (the car
    // models place one for their own seat and dashboard).
    glm::vec3 interiorOffset{-0.36f, 1.02f, -0.25f};
    static constexpr const char* kInteriorAnchorName = "interiorCamera";
    float interiorFovDeg = 68.0f;
    float interiorNearClipM = 0.05f;

    // Wall and ground avoidance for the chase views.
    float collisionRadiusM = 0.3f;
    float minDistanceM = 1.5f;
    float groundClearanceM = 0.5f;
    std::uint32_t collisionMask = ~(1u << 21);  // everything but the player car's layer

    // Called with true when the interior view starts and false when it ends (the game switches the
    // engine sound to its interior variant).
    Event<bool> onInteriorView;

    void ChangeCamera();  // next mode, wrapping
    void SetMode(VehicleCameraMode newMode);
    // Jumps to the current mode's pose at once (after a teleport or a scene start).
    void Snap() { snapped_ = false; }

    VehicleController* ResolveTarget() const;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void PlaceChase(const VehicleController& car, const ChaseRig& rig, float dt);
    void PlaceFixed(const VehicleController& car, glm::vec3 offset);
    void ApplyLens(float fovDeg, float nearClipM);
    float ClampToWorld(const VehicleController& car, glm::vec3 pivot, glm::vec3& wanted) const;

    float headingRad_ = 0.0f;
    float smoothY_ = 0.0f;
    bool snapped_ = false;
    bool interiorShown_ = false;
    float defaultNearClip_ = 0.3f;
    Ref<VehicleController> lastCar_;
};

}  // namespace tv
