/*
 * Builds a drivable car under an existing object from a plain set of dimensions and tuning values.
 * The Rigidbody is added first, then a box collider child, four wheel children and the controller,
 * which receives the wheels in front-left, front-right, rear-left, rear-right order. Centre of
 * mass and layer are set once the hierarchy exists. Wheel heights are derived from the spring
 * targets, so the root rests at ground level.
 */
#include "platform/vehicle/VehicleDef.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

VehicleDef DefaultVehicleDef() {
    return VehicleDef{};
}

float RestHeightOffset(const VehicleDef&) {
    return 0.0f;
}

VehicleController& BuildVehicle(const VehicleDef& def, GameObject& root) {
    Rigidbody& rb = root.AddComponent<Rigidbody>();
    rb.mass = def.massKg;
    rb.angularDrag = 0.0f;

    GameObject& body = GameObject::Create("Body Collider", &root.transform());
    body.transform().SetLocalPosition({0.0f, def.bodyClearance + def.bodySize.y * 0.5f, 0.0f});
    body.AddComponent<BoxCollider>().size = def.bodySize;

    // Hardpoints sit where the wheel centre is at full compression, so that the car rests with
    // its wheels on the ground at the origin's height with the front spring's target position.
    const char* names[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    std::vector<VehicleWheel*> wheels;
    for (int i = 0; i < 4; ++i) {
        bool front = i < 2, left = (i % 2) == 0;
        const SuspensionSpring& s = front ? def.frontSpring : def.rearSpring;
        GameObject& wo = GameObject::Create(names[i], &root.transform());
        // With the defaults this is 0.33 + 0.2 * (1 - 0.5) = 0.43 m. The suspension ray is 0.53 m
        // long, so ground at 0.43 m gives 0.10 m of compression, the target at which the preload
        // alone carries the weight.
        float y = def.wheelRadius + def.suspensionDistance * (1.0f - s.targetPosition);
        wo.transform().SetLocalPosition(
            {(left ? -0.5f : 0.5f) * def.trackWidth, y, (front ? 0.5f : -0.5f) * def.wheelbase});
        VehicleWheel& w = wo.AddComponent<VehicleWheel>();
        w.radius = def.wheelRadius;
        w.width = def.wheelWidth;
        w.inertia = def.wheelInertia;
        w.suspensionDistance = def.suspensionDistance;
        w.suspensionSpring = s;
        w.canSteer = front;
        // For rear drive the inner comparison is false, so the wheels that are not front match it;
        // for front drive the front pair does.
        w.canPower = def.drive == DriveType::AllWheel || (front == (def.drive == DriveType::FrontWheel));
        w.brakeTorque = front ? def.frontBrakeTorque : def.rearBrakeTorque;
        w.handbrakeTorque = front ? 0.0f : def.handbrakeTorque;
        w.antiRollStiffness = front ? def.frontAntiRoll : def.rearAntiRoll;
        GameObject& model = GameObject::Create("wheelModel", &wo.transform());
        w.wheelModel = Ref<GameObject>(model);
        wheels.push_back(&w);
    }

    VehicleController& c = root.AddComponent<VehicleController>();
    c.carName = def.carName;
    c.maxEngineTorque = def.maxEngineTorque;
    c.minEngineRPM = def.minEngineRPM;
    c.maxEngineRPM = def.maxEngineRPM;
    c.gearRatios = def.gearRatios;
    c.reverseRatio = def.reverseRatio;
    c.finalRatio = def.finalRatio;
    c.finalRatioTemp = def.finalRatio;
    c.maxspeed = def.maxspeed;
    c.useNOS = def.useNOS;
    c.NoSConsumption = def.NoSConsumption;
    c.NoSRegenerateTime = def.NoSRegenerateTime;
    c.tempNosRegenerateTime = def.NoSRegenerateTime;
    c.dragArea = def.dragArea;
    c.engineRPM = def.minEngineRPM;
    c.SetWheels(wheels);
    rb.SetCenterOfMass(def.centerOfMass);
    // Comes after the children are created, since the recursion can only reach objects already
    // under root.
    root.SetLayerRecursively(def.layer);
    return c;
}

}  // namespace tv
