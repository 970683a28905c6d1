#pragma once
// The vehicle package: ray-cast wheel cars (VehicleController, VehicleWheel) with engine, gearbox,
// brakes, assists, nitro and behaviour presets; the player-vehicle registry and spawning; global
// settings; the trailer hitch; and a bot driver. Game code includes this header; it may read and
// write every public field of the components at any time (the controller reads them each step).
#include "platform/vehicle/FrictionCurve.h"
#include "platform/vehicle/GroundSurface.h"
#include "platform/vehicle/TrailerLink.h"
#include "platform/vehicle/VehicleBehavior.h"
#include "platform/vehicle/VehicleBot.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDef.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/VehicleWheel.h"
