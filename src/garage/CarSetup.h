#pragma once
// The game's per-car components for whoever assembles a catalogue car: CarStats from the description,
// then CarTuning (whose restore runs when it wakes). Call AddCarGameComponents on the car's root after
// the vehicle and the model are built and before the root is activated.
#include "content/CarCatalogue.h"
#include "core/CarStats.h"

namespace tv {

class GameObject;
class VehicleController;

CarStatsValues StatsValuesFor(const content::CarDescription& car);
void AddCarGameComponents(GameObject& root, const CarStatsValues& values);

// For cars built without them: adds CarStats and CarTuning from the shipped catalogue entry of the same
// name (an unknown name gets neutral stats). Does nothing when the car already has its CarStats.
void EnsureCarGameComponents(VehicleController& car);

}  // namespace tv
