/*
 * Turns car descriptions into drivable cars. The catalogue install wraps each loaded description
 * in a factory callback, and a car is built only when that callback runs on a root object. The
 * build translates the tuning into a vehicle definition, makes the physics vehicle, hangs the
 * visual model on the same root, then adds the driver and the game components. The driver stays
 * hidden until the seat component on the root sees that its car is the one being played.
 */
#include "scenes/CarFactory.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "content/CarModel.h"
#include "customization/CarLook.h"
#include "garage/CarSetup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/LayerMask.h"
#include "platform/vehicle/VehicleCatalogue.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "platform/vehicle/VehicleWheel.h"
#include "scenes/BystanderSetup.h"
#include "world/Figures.h"

namespace tv::scenes {

// Runs on the car's root, not on the driver, so it keeps updating while the driver object is
// inactive and can switch it back on.
void DriverSeat::Update() {
    GameObject* d = driver.get();
    VehicleController* c = car.get();
    if (!d || !c) return;
    // Registering a player car moves it to the player-car layer; the showroom's display copy stays put.
    const bool driven = VehicleRegistry::Get().playerVehicle().get() == c &&
                        c->gameObject().layer() == LayerNames::kPlayerCar;
    // Only a change of state reaches SetActive; in the other frames nothing is touched.
    if (d->activeSelf() != driven) d->SetActive(driven);
}

// The grips are children of the steering wheel, so they turn with it and the animation can keep
// the hands on them. Needs a steering wheel object; BuildCar skips the call for a model without
// one.
GameObject& AddDriver(const content::CarDescription& car, GameObject& root, GameObject& steeringWheel,
                      VehicleController& controller) {
    const content::DriverPlacement place = content::DriverPlacementFor(car);
    GameObject& left = GameObject::Create(kLeftHandTargetName, &steeringWheel.transform());
    left.transform().SetLocalPosition(place.leftGrip);
    left.transform().SetLocalRotation(place.leftGripRotation);
    GameObject& right = GameObject::Create(kRightHandTargetName, &steeringWheel.transform());
    right.transform().SetLocalPosition(place.rightGrip);
    right.transform().SetLocalRotation(place.rightGripRotation);

    // Seeding from the car's name gives the same driver for a given car each time it is built in a
    // run.
    content::HumanFigureParts person =
        BuildAnimatedPerson(root.transform(), static_cast<std::uint32_t>(std::hash<std::string>{}(car.name)),
                            kDriverName, content::kDriveState);
    GameObject& driver = *person.root;
    driver.transform().SetLocalPosition(place.rootPosition);
    driver.transform().SetLocalScale(glm::vec3(place.scale));
    // The arm scale multiplies the scale of the whole figure: 0.9 on the root and 1.1 here leave
    // the arms at 0.99 of full size.
    for (content::HumanBone arm : {content::kUpperArmL, content::kUpperArmR})
        person.bone(arm).transform().SetLocalScale(glm::vec3(place.armScale));
    auto& anim = driver.AddComponent<PlayerAnimation>();
    anim.player = Ref<GameObject>(driver);
    anim.leftHandObj = Ref<GameObject>(left);
    anim.rightHandObj = Ref<GameObject>(right);
    anim.steeringWheel = Ref<GameObject>(steeringWheel);
    anim.steeringWheelTurnDeg = place.wheelTurnDeg;
    driver.SetActive(false);
    auto& seat = root.AddComponent<DriverSeat>();
    seat.driver = Ref<GameObject>(driver);
    seat.car = Ref<VehicleController>(controller);
    return driver;
}

// Starts from the default definition, so any field not assigned below keeps its default value.
VehicleDef VehicleDefFor(const content::CarDescription& car) {
    const content::CarDimensions& d = car.dimensions;
    const content::CarTuning& t = car.tuning;
    VehicleDef def = DefaultVehicleDef();
    def.carName = car.name;
    def.massKg = t.massKg;
    // The collision box covers the body from the sills to just under the roof line.
    float bodyHeight = std::max(0.4f, (d.heightM - d.rideHeightM) * 0.8f);
    // A car 1.25 m high with 0.15 m ride height gets a box 1.1 * 0.8 = 0.88 m tall; the 0.4 m
    // floor keeps a very low body from getting a sliver.
    def.bodySize = {d.widthM * 0.96f, bodyHeight, d.lengthM * 0.97f};
    def.bodyClearance = d.rideHeightM;
    // Scales with height inside fixed limits: a 1.4 m car gets 0.532 m, while cars under about 1.1
    // m stay at 0.42 and those over about 2.1 m at 0.8.
    def.centerOfMass = {0.0f, std::clamp(0.38f * d.heightM, 0.42f, 0.8f), 0.0f};
    def.wheelbase = d.wheelbaseM;
    def.trackWidth = d.trackM;
    def.wheelRadius = d.wheelRadiusM;
    def.wheelWidth = d.wheelWidthM;
    def.suspensionDistance = t.suspension.travelM;
    SuspensionSpring spring{t.suspension.springForce, t.suspension.damper, t.suspension.targetPosition};
    def.frontSpring = spring;
    def.rearSpring = spring;
    // The content and vehicle layers each have their own DriveType, so the values are matched by
    // name and not cast.
    switch (t.drive) {
        case content::DriveType::Rear:
            def.drive = DriveType::RearWheel;
            break;
        case content::DriveType::Front:
            def.drive = DriveType::FrontWheel;
            break;
        case content::DriveType::All:
            def.drive = DriveType::AllWheel;
            break;
    }
    def.maxEngineTorque = t.maxEngineTorque;
    def.maxEngineRPM = t.maxEngineRPM;
    def.gearRatios = t.gearRatios;
    def.finalRatio = t.finalRatio;
    def.maxspeed = t.maxspeed;
    // Nitro stays off until the car's upgrades unlock it (the tuning restore decides).
    def.useNOS = false;
    def.NoSConsumption = t.nitro.consumptionPerSecond * 100.0f;  // the tank holds 100
    def.NoSRegenerateTime = t.nitro.regenerateTimeSeconds;
    return def;
}

// The order matters: the vehicle comes first because its wheels receive the model's wheels, and
// the look components need the finished model parts.
VehicleController& BuildCar(const content::CarDescription& car, GameObject& root) {
    bool wasActive = root.activeSelf();
    root.SetActive(false);
    VehicleController& controller = BuildVehicle(VehicleDefFor(car), root);
    controller.carName = car.name;
    content::CarModelParts parts = content::BuildCarModel(car, root);
    // The vehicle poses these every frame: spin, steer, suspension travel and camber.
    for (int i = 0; i < 4; ++i) {
        // Both sides are matched by index, so the model must list its wheels in the vehicle's
        // order. A wheel the vehicle lacks is skipped.
        if (VehicleWheel* w = controller.wheel(i)) w->wheelModel = parts.wheels[static_cast<std::size_t>(i)];
    }
    if (GameObject* wheel = parts.steeringWheel.get()) AddDriver(car, root, *wheel, controller);
    // Stats, look, tuning restore: the game's own parts of every car.
    AddCarGameComponents(root, StatsValuesFor(car));
    AddCarLookComponents(root, car, parts);
    // Restores the caller's state: a root handed over inactive stays inactive until the caller
    // activates it.
    root.SetActive(wasActive);
    return controller;
}

bool InstallCarCatalogue(std::string_view logicalPath, std::string* error) {
    content::CarCatalogueResult loaded = content::LoadCarCatalogueAsset(logicalPath);
    VehicleCatalogue& catalogue = VehicleCatalogue::Get();
    // Cleared before the result is checked, so a failed load does not leave the previous cars in
    // place.
    catalogue.vehicles.clear();
    if (!loaded.ok()) {
        if (error) *error = loaded.error;
        return false;
    }
    for (const content::CarDescription& car : loaded.cars) {
        // Each template keeps its own copy of the description for the rest of the run.
        auto description = std::make_shared<content::CarDescription>(car);
        // The callback shares ownership of the description because the loaded list is gone once
        // this function returns, long before a car may be built.
        catalogue.vehicles.push_back({car.name, [description](GameObject& root) -> VehicleController& {
                                          return BuildCar(*description, root);
                                      }});
    }
    return true;
}

}  // namespace tv::scenes
