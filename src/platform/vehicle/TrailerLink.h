#pragma once
// A trailer: a body on wheels that hitches itself to a car when its hitch point comes within
// attachDistance of the car's hitch point, and follows on a ball joint until DetachTrailer(). Put it
// on the trailer's root, next to its Rigidbody (BuildTrailer makes the whole trailer). The mission that
// owns the trailer puts itself in carrierGameManager and listens to onHitch, which is raised after the
// physics step in which the trailer hitched or lost its car.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDef.h"

namespace tv {

class TrailerLink final : public Component {
  public:
    glm::vec3 hitchPoint{0.0f, 0.45f, 2.6f};       // on the trailer, local
    glm::vec3 carHitchPoint{0.0f, 0.45f, -2.45f};  // on the towing car, local to its root
    float attachDistance = 1.0f;                   // m
    bool onlyPlayerVehicle = true;                 // hitch only to the registry's player car, else to any car
    Ref<Component> carrierGameManager;             // the mission using this trailer, opaque here
    Event<bool> onHitch;                           // true when hitched, false when let go

    bool isAttached() const { return joint_ != 0; }
    Ref<VehicleController> attachedVehicle() const { return towing_; }
    // Lets go of the car. The trailer hitches again only after the hitch points have been apart.
    void DetachTrailer();

    void FixedUpdate() override;
    void OnDisable() override;

  private:
    bool TryHitch(VehicleController& car);
    void RaiseHitch(bool attached);
    std::vector<bool> pendingHitch_;
    int joint_ = 0;
    bool armed_ = true;
    Ref<VehicleController> towing_;
};

// A trailer with one axle behind its middle, tagged "Trailer" on every object. Returns the link.
struct TrailerDef {
    float massKg = 600.0f;
    glm::vec3 bodySize{1.9f, 0.5f, 4.0f};
    float axleZ = -0.6f;
    float trackWidth = 1.7f;
    float wheelRadius = 0.33f;
    float towbarLength = 0.8f;  // hitch point ahead of the body
};
TrailerLink& BuildTrailer(const TrailerDef& def, GameObject& root);

}  // namespace tv
