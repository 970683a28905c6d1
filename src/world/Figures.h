#pragma once
// The animated people: bystanders who idle, cheer or clap, and the driver whose hands hold the wheel.
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

class HumanRandomAnimation final : public Component {
  public:
    Ref<Animator> animator;  // none: the animator on this object
    void Start() override;
};

class PlayerAnimation final : public Component {
  public:
    Ref<Animator> animator;
    Ref<GameObject> rightHandObj, leftHandObj, player;
    Ref<VehicleController> carController;
    float steerInput = 0.0f;
    // The car's steering wheel, turned with the smoothed steering (the hand targets ride on it); none:
    // the wheel is left alone.
    Ref<GameObject> steeringWheel;
    float steeringWheelTurnDeg = 110.0f;  // at full lock

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // The animator's inverse-kinematics pass.
    void OnAnimatorIK();

  private:
    void Bind();
    glm::quat wheelRest_{1, 0, 0, 0};
    bool bound_ = false;
    bool warned_ = false;
};

}  // namespace tv
