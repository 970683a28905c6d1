#pragma once
// Adds the drive loop to the driving scene being built: the drive manager with its banner and pop-ups,
// the pause menu and its screen, the HUD (dashboard, on-screen controls, pause button, driving camera),
// the respawn points with CarReSpawn, the teleport volume and the boost pads at the map's anchors; and the
// per-car aids of the spawned player car. The driving scene's builder calls AddDriveLoop once; the vehicle
// spawner calls AttachPlayerCarAids with the car it spawned (AddDriveLoop connects spawners that have no
// hook yet).
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/DriveSceneAnchors.h"

namespace tv::scenes {

// Returns the HUD's safe area, where the missions put their panels.
ui::RectTransform& AddDriveLoop(const DriveSceneAnchors& anchors);
// Adds TotalDistance, VehicleStabilizer, CenterOfMass, the "Roof" shape and the engine sound to the car
// and connects its skid, jump-cash and reset-escalation hooks. A second call on the same car does nothing.
void AttachPlayerCarAids(VehicleController& car);

}  // namespace tv::scenes
