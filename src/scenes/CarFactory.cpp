#include "scenes/CarFactory.h"

#include <algorithm>
#include <memory>

#include "content/CarModel.h"
#include "customization/CarLook.h"
#include "garage/CarSetup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/vehicle/VehicleCatalogue.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace tv::scenes {

VehicleDef VehicleDefFor(const content::CarDescription& car) {
    const content::CarDimensions& d = car.dimensions;
    const content::CarTuning& t = car.tuning;
    VehicleDef def = DefaultVehicleDef();
    def.carName = car.name;
    def.massKg = t.massKg;
    // The collision box covers the body from the sills to just under the roof line.
    float bodyHeight = std::max(0.4f, (d.heightM - d.rideHeightM) * 0.8f);
    def.bodySize = {d.widthM * 0.96f, bodyHeight, d.lengthM * 0.97f};
    def.bodyClearance = d.rideHeightM;
    def.centerOfMass = {0.0f, std::clamp(0.38f * d.heightM, 0.42f, 0.8f), 0.0f};
    def.wheelbase = d.wheelbaseM;
    def.trackWidth = d.trackM;
    def.wheelRadius = d.wheelRadiusM;
    def.wheelWidth = d.wheelWidthM;
    def.suspensionDistance = t.suspension.travelM;
    SuspensionSpring spring{t.suspension.springForce, t.suspension.damper, t.suspension.targetPosition};
    def.frontSpring = spring;
    def.rearSpring = spring;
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

VehicleController& BuildCar(const content::CarDescription& car, GameObject& root) {
    bool wasActive = root.activeSelf();
    root.SetActive(false);
    VehicleController& controller = BuildVehicle(VehicleDefFor(car), root);
    controller.carName = car.name;
    content::CarModelParts parts = content::BuildCarModel(car, root);
    // The vehicle poses these every frame: spin, steer, suspension travel and camber.
    for (int i = 0; i < 4; ++i) {
        if (VehicleWheel* w = controller.wheel(i)) w->wheelModel = parts.wheels[static_cast<std::size_t>(i)];
    }
    // Stats, look, tuning restore: the game's own parts of every car.
    AddCarGameComponents(root, StatsValuesFor(car));
    AddCarLookComponents(root, car, parts);
    root.SetActive(wasActive);
    return controller;
}

bool InstallCarCatalogue(std::string_view logicalPath, std::string* error) {
    content::CarCatalogueResult loaded = content::LoadCarCatalogueAsset(logicalPath);
    VehicleCatalogue& catalogue = VehicleCatalogue::Get();
    catalogue.vehicles.clear();
    if (!loaded.ok()) {
        if (error) *error = loaded.error;
        return false;
    }
    for (const content::CarDescription& car : loaded.cars) {
        // Each template keeps its own copy of the description for the rest of the run.
        auto description = std::make_shared<content::CarDescription>(car);
        catalogue.vehicles.push_back({car.name, [description](GameObject& root) -> VehicleController& {
                                          return BuildCar(*description, root);
                                      }});
    }
    return true;
}

}  // namespace tv::scenes
