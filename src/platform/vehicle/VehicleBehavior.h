#pragma once
// Driving-behaviour presets: tyre curves, steering lock, counter-steer help and which assists the
// preset allows. Index 0 is the normal preset (grippy, stable), 1 a sport preset (normal grip, no
// stability control), 2 the drift preset (a slide started by a handbrake flick or power can be held
// with throttle and counter-steer).
#include <string>
#include <vector>

#include "platform/vehicle/FrictionCurve.h"

namespace tv {

struct VehicleBehavior {
    std::string name;
    FrictionCurve forwardFriction;
    FrictionCurve sidewaysFrontFriction;
    FrictionCurve sidewaysRearFriction;
    float steerLockDeg = 35.0f;
    float counterSteerGain = 0.3f;  // share of the front axle's slide angle steered into
    // Which of the car's ABS/TCS/ESP switches this preset lets act.
    bool allowABS = true;
    bool allowTCS = true;
    bool allowESP = true;
    // Beyond this body slip a growing slide gets yaw damping (0 = off).
    float spinGuardAngleDeg = 0.0f;
    float handbrakeRearGrip = 1.0f;  // rear side grip while the handbrake is held
    bool holdGearWhileDrifting = false;
};

enum VehicleBehaviorIndex { kBehaviorNormal = 0, kBehaviorSport = 1, kBehaviorDrift = 2 };

std::vector<VehicleBehavior> DefaultVehicleBehaviors();

}  // namespace tv
