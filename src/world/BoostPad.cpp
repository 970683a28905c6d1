/*
 * While a car's collider stays in the trigger, its rigid body gains speed along the marker's
 * forward axis, once per physics step.
 */
#include "world/BoostPad.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

void BoostPad::Awake() {
    if (direction) return;
    GameObject& marker = GameObject::Create("Boost Direction", &transform());
    direction = Ref<GameObject>(marker);
}

void BoostPad::OnTriggerStay(Collider& other) {
    VehicleController* car = other.gameObject().GetComponentInParent<VehicleController>();
    GameObject* dir = direction.get();
    if (!car || !dir) return;
    Rigidbody* rb = car->rigid();
    if (!rb) return;
    double step = GameTime().fixedTime;
    // A new fixed time means a new step, so the list of cars already pushed starts empty again.
    if (step != boostedStepTime_) {
        boostedStepTime_ = step;
        boostedThisStep_.clear();
    }
    ObjectId id = car->objectId();
    if (std::find(boostedThisStep_.begin(), boostedThisStep_.end(), id) != boostedThisStep_.end()) return;
    boostedThisStep_.push_back(id);
    // VelocityChange ignores mass: a force of 250 adds 2.5 m/s per step to any car.
    rb->AddForce(dir->transform().forward() * (force / 100.0f), ForceMode::VelocityChange);
}

}  // namespace tv
