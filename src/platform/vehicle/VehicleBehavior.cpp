/*
 * Builds the three presets by value, in the order that VehicleBehaviorIndex numbers them, so a
 * preset inserted or moved here needs the enum changed to match.
 */
#include "platform/vehicle/VehicleBehavior.h"

namespace tv {

std::vector<VehicleBehavior> DefaultVehicleBehaviors() {
    VehicleBehavior normal;
    normal.name = "Normal";
    normal.forwardFriction = {0.10f, 1.00f, 0.40f, 0.75f, 1.0f};
    normal.sidewaysFrontFriction = {0.14f, 1.00f, 0.50f, 0.80f, 1.0f};
    normal.sidewaysRearFriction = {0.12f, 1.05f, 0.50f, 0.85f, 1.0f};
    normal.steerLockDeg = 35.0f;
    normal.counterSteerGain = 0.3f;

    // Sport starts as a copy, so a change to normal's curves or lock reaches it too. Drift below
    // starts from the struct's defaults and shares nothing with normal.
    VehicleBehavior sport = normal;
    sport.name = "Sport";
    sport.allowESP = false;
    sport.counterSteerGain = 0.5f;

    VehicleBehavior drift;
    drift.name = "Drift";
    drift.forwardFriction = {0.10f, 1.00f, 0.50f, 0.80f, 1.0f};
    drift.sidewaysFrontFriction = {0.14f, 1.00f, 0.60f, 0.90f, 1.0f};
    drift.sidewaysRearFriction = {0.20f, 0.95f, 0.80f, 0.85f, 1.0f};
    drift.steerLockDeg = 50.0f;
    drift.counterSteerGain = 0.75f;
    drift.allowTCS = false;
    drift.allowESP = false;
    drift.spinGuardAngleDeg = 35.0f;
    drift.handbrakeRearGrip = 0.5f;
    drift.holdGearWhileDrifting = true;
    return {normal, sport, drift};
}

}  // namespace tv
