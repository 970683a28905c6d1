#pragma once
// The vehicle package's view side: what the player sees and touches while driving a VehicleController.
// The in-drive dashboard (DashboardDisplay), the on-screen driving controls for the three mobile control
// types (TouchDriveButtons, with gradual pedals and a steering wheel), the driving cameras
// (VehicleCamera) and the garage's orbiting CarSelectionCamera, skid-mark strips and tyre smoke, and
// the clip fields an engine-sound component reads (VehicleAudioSettings). It reads the vehicle package
// and writes only DriveControls (through InputService) and its own objects; it knows nothing of the
// game. Game and scene code include this header; main thread only.
#include "platform/vehicleview/CarSelectionCamera.h"
#include "platform/vehicleview/DashboardDisplay.h"
#include "platform/vehicleview/DriveIcon.h"
#include "platform/vehicleview/DriveViewSettings.h"
#include "platform/vehicleview/SkidMarks.h"
#include "platform/vehicleview/TouchDriveButtons.h"
#include "platform/vehicleview/TyreSmoke.h"
#include "platform/vehicleview/VehicleAudioSettings.h"
#include "platform/vehicleview/VehicleCamera.h"
