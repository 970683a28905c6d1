/*
 * Turns the physics engine's enter and exit events into a covered or uncovered state for one
 * corner of the bay. The overlap count filters them, so the mission hears only the change from
 * none to one and back. AddParkSensor builds the sensor object and links it to its mission.
 */
#include "driving/ParkTrigger.h"

#include "driving/CarrierGameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

namespace tv {

namespace {

bool IsTrailer(const Collider& other) {
    return other.gameObject().CompareTag("Trailer");
}

}  // namespace

void ParkTrigger::Report(bool covered) {
    // A sensor whose mission is unset or gone reports nothing.
    if (CarrierGameManager* m = carrierGameManager.get()) m->SetCorner(*this, covered);
}

void ParkTrigger::OnTriggerEnter(Collider& other) {
    if (!IsTrailer(other)) return;
    if (overlaps_++ == 0) Report(true);
}

void ParkTrigger::OnTriggerExit(Collider& other) {
    // An exit that arrives after OnDisable cleared the count is ignored, so the count cannot go
    // negative.
    if (!IsTrailer(other) || overlaps_ == 0) return;
    if (--overlaps_ == 0) Report(false);
}

void ParkTrigger::OnDisable() {
    // A hidden bay feels nothing: its next showing starts from what enters then.
    if (overlaps_ > 0) Report(false);
    overlaps_ = 0;
}

ParkTrigger& AddParkSensor(GameObject& bay, const std::string& name, glm::vec3 localPosition, glm::vec3 sizeM,
                           CarrierGameManager& mission, int corner) {
    GameObject& s = GameObject::Create(name, &bay.transform());
    s.transform().SetLocalPosition(localPosition);
    auto& box = s.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = sizeM;
    // Raises the box by half its height so that it stands on localPosition: a height of 2 spans 0
    // to 2.
    box.center = {0.0f, sizeM.y * 0.5f, 0.0f};
    ParkTrigger& t = s.AddComponent<ParkTrigger>();
    t.carrierGameManager = Ref<CarrierGameManager>(mission);
    t.isFrontLeftTrigger = corner == 0;
    t.isFrontRightTrigger = corner == 1;
    t.isRearLeftTrigger = corner == 2;
    t.isRearRightTrigger = corner == 3;
    return t;
}

}  // namespace tv
