/*
 * Puts the player's car back at the nearest point of pointArray, either when it falls below
 * spawnYPosition or when the car raises its own teleport event. Both ways end in CarTeleport,
 * which does nothing until the delayed TakePlayerCar has found a car.
 */
#include "world/CarReSpawn.h"

#include "platform/engine/Engine.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "world/NearestPoint.h"
#include "world/SetTerrainObject.h"

namespace tv {

void CarReSpawn::Start() {
    Invoke([this] { TakePlayerCar(); }, kTakeCarDelaySeconds);
}

void CarReSpawn::TakePlayerCar() {
    PlayerCar = VehicleRegistry::Get().playerVehicle();
    if (VehicleController* car = PlayerCar.get()) ConnectResetEscalation(*car);
}

void CarReSpawn::ConnectResetEscalation(VehicleController& car) {
    car.carSpawn = Ref<Component>(this);
    Ref<CarReSpawn> self(this);
    // The callback holds a Ref instead of a bare this, so an event raised after this component is
    // gone does nothing.
    teleportToSpawn_ = car.onTeleportToSpawn.Subscribe([self] {
        if (CarReSpawn* r = self.get()) r->CarTeleport();
    });
}

void CarReSpawn::Update() {
    // The height is tested on every tenth frame, so a car can fall a little past the limit first.
    if (GameTime().frameCount % 10 != 0) return;
    VehicleController* car = PlayerCar.get();
    if (!car) return;
    if (car->transform().position().y < static_cast<float>(spawnYPosition)) CarTeleport();
}

GameObject* CarReSpawn::GetClosestPointPosition() {
    VehicleController* car = PlayerCar.get();
    if (!car) return nullptr;
    currentPos = car->transform().position();
    GameObject* best = NearestPoint(pointArray, currentPos);
    tMin = Ref<GameObject>(best);
    // Zero also stands for no point found; tMin tells the two apart.
    minDist = best ? glm::distance(best->transform().position(), currentPos) : 0.0f;
    return best;
}

void CarReSpawn::CarTeleport() {
    VehicleController* car = PlayerCar.get();
    if (!car) return;
    GameObject* point = GetClosestPointPosition();
    if (!point) return;
    VehicleRegistry::Transport(*car, point->transform().position(), car->transform().rotation());
    // Read after the transport, so the car's new place decides.
    if (car->transform().position().x > kTerrainLineX) {
        // Every volume's camera: a car put back onto the map must never drive on through hidden ground.
        for (SetTerrainObject* terrain : FindObjectsOfType<SetTerrainObject>(true))
            terrain->OpenTerrainRenderUpDown();
        openTerrainRenderUpDown.Invoke();
    }
}

}  // namespace tv
