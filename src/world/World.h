#pragma once
// Open-world aids for the player's car and the map: respawning a lost car at the nearest respawn point
// (CarReSpawn), teleport volumes (Teleporter), boost pads (BoostPad), the in-air stabilizer that also
// earns jump cash (VehicleStabilizer), the centre-of-mass setter (CenterOfMass), the engine sound of the
// player car (MobileEngineSound fed by EngineSoundRpmFeed), a constant-torque driver for scripted cars
// (AICarController) and the AI marker records. Scene set-up code adds them; nothing here knows of the
// drive scoring: the stabilizer pays through a hook the set-up connects.
#include "world/AICarController.h"
#include "world/AIMarkers.h"
#include "world/BoostPad.h"
#include "world/CarReSpawn.h"
#include "world/CenterOfMass.h"
#include "world/EngineSoundRpmFeed.h"
#include "world/MobileEngineSound.h"
#include "world/NearestPoint.h"
#include "world/PlayerCarParts.h"
#include "world/Teleporter.h"
#include "world/VehicleStabilizer.h"
