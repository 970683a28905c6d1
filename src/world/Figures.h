#pragma once
// The animated people: bystanders who idle, cheer or clap, and the driver whose hands hold the wheel.
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

class HumanRandomAnimation final : public Component {
  public:
    Ref<Animator> animator;
    void Start() override;
};

class PlayerAnimation final : public Component {
  public:
    Ref<Animator> animator;
    Ref<GameObject> rightHandObj, leftHandObj, player;
    Ref<VehicleController> carController;
    float steerInput = 0.0f;

    void Awake() override;
    void Update() override;
    // The animator's inverse-kinematics pass.
    void OnAnimatorIK();
};

}  // namespace tv
