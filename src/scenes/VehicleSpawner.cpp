/*
 * Turns the saved car index into a live player car, with car 0 standing in for an unknown index
 * and the spawner's own position for an empty list of points.
 */
#include "scenes/VehicleSpawner.h"

#include "core/SavedKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/PlayerVehicleInput.h"
#include "platform/vehicle/VehicleCatalogue.h"

namespace tv {

void VehicleSpawner::Start() {
    VehicleCatalogue& catalogue = VehicleCatalogue::Get();
    if (catalogue.count() == 0) {
        Log::Error("VehicleSpawner: the car catalogue is empty; no car to drive.");
        return;
    }
    int index = Prefs().GetInt(keys::kSelectedCar);
    if (!catalogue.at(index)) {
        // A store from another catalogue must not leave the player without a car.
        Log::Error("VehicleSpawner: saved car {} is not in the catalogue of {}; using car 0.", index,
                   catalogue.count());
        index = 0;
    }
    glm::vec3 point = transform().position();
    if (!CarSpawnPos.empty()) {
        point = CarSpawnPos[static_cast<std::size_t>(
            Engine::Current().random().Range(0, static_cast<int>(CarSpawnPos.size())))];
    }
    VehicleController* car = catalogue.Spawn(index, point, transform().rotation(), true, true, true);
    // Without a car spawned() stays null and onSpawned is not raised.
    if (!car) return;
    car->gameObject().AddComponent<PlayerVehicleInput>();
    // Stored before the event is raised, and after the input component is added, so a listener can
    // already call spawned() and finds the car with its input in place.
    spawned_ = Ref<VehicleController>(car);
    onSpawned.Invoke(*car);
}

VehicleController* VehicleSpawner::spawned() const {
    return spawned_.get();
}

}  // namespace tv
