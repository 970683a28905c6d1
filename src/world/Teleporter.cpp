/*
 * Moves the car whose tagged shape enters the volume to its nearest target point: the trigger
 * handler stores the car, the search reads it back and records its result, and the registry does
 * the move.
 */
#include "world/Teleporter.h"

#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "world/NearestPoint.h"

namespace tv {

void Teleporter::OnTriggerEnter(Collider& other) {
    if (other.isTrigger) return;
    VehicleController* car = other.gameObject().GetComponentInParent<VehicleController>();
    // Set before the search, which takes the car from this field and not from an argument.
    carController = Ref<VehicleController>(car);
    if (!car || !other.gameObject().CompareTag(kRoofTag)) return;
    GameObject* point = GetClosestPointPosition();
    if (!point) return;
    VehicleRegistry::Transport(*car, point->transform().position(), car->transform().rotation());
}

GameObject* Teleporter::GetClosestPointPosition() {
    VehicleController* car = carController.get();
    if (!car) return nullptr;
    currentPos = car->transform().position();
    GameObject* best = NearestPoint(pointArray, currentPos);
    tMin = Ref<GameObject>(best);
    minDist = best ? glm::distance(best->transform().position(), currentPos) : 0.0f;
    return best;
}

}  // namespace tv
