#pragma once
// A car from a definition with defaults: VehicleDef def = DefaultVehicleDef(); def.massKg = 1400;
// BuildVehicle(def, root) gives root a Rigidbody, a body collider, four wheels (front-left,
// front-right, rear-left, rear-right, each with a "wheelModel" child) and a VehicleController. The
// root's origin is at ground level under the middle of the wheelbase when the car is at rest; the
// visible body is added by content code.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "platform/vehicle/VehicleWheel.h"

namespace tv {

class GameObject;
class VehicleController;

enum class DriveType { RearWheel, FrontWheel, AllWheel };

struct VehicleDef {
    std::string carName = "Car";
    float massKg = 1300.0f;
    glm::vec3 bodySize{1.8f, 0.7f, 4.4f};  // the body collider box
    float bodyClearance = 0.25f;           // m from the ground to the box's underside at rest
    glm::vec3 centerOfMass{0.0f, 0.53f, 0.0f};
    float wheelbase = 2.6f;
    float trackWidth = 1.56f;
    float wheelRadius = 0.33f;
    float wheelWidth = 0.22f;
    float wheelInertia = 1.2f;
    float suspensionDistance = 0.2f;
    SuspensionSpring frontSpring{35000.0f, 4500.0f, 0.5f};
    SuspensionSpring rearSpring{35000.0f, 4500.0f, 0.5f};
    float frontAntiRoll = 6000.0f;
    float rearAntiRoll = 4000.0f;
    float frontBrakeTorque = 2600.0f;
    float rearBrakeTorque = 1500.0f;
    float handbrakeTorque = 3000.0f;
    DriveType drive = DriveType::RearWheel;

    float maxEngineTorque = 300.0f;
    float minEngineRPM = 1000.0f;
    float maxEngineRPM = 7000.0f;
    std::vector<float> gearRatios{3.30f, 2.10f, 1.50f, 1.15f, 0.92f};
    float reverseRatio = 3.30f;
    float finalRatio = 3.70f;
    float maxspeed = 230.0f;
    bool useNOS = false;
    float NoSConsumption = 25.0f;
    float NoSRegenerateTime = 10.0f;
    float dragArea = 0.70f;
    int layer = 0;  // layer of the car's shapes (21 for the player car)
};

VehicleDef DefaultVehicleDef();

// Adds the car's physics and controller under root; returns the controller.
VehicleController& BuildVehicle(const VehicleDef& def, GameObject& root);

// Height of the root above flat ground when the car rests on it (0 with the default layout).
float RestHeightOffset(const VehicleDef& def);

}  // namespace tv
