/*
 * Creates cars and tracks which one the player drives. Both Spawn overloads end in the factory
 * one, which places a root, builds the car on it and optionally registers it. Registration fills
 * two references: player_, which TransportPlayer moves, and registered_, whose layer was changed
 * and must be put back. Deregistering clears both.
 */
#include "platform/vehicle/VehicleRegistry.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/LayerMask.h"

namespace tv {

VehicleRegistry& VehicleRegistry::Get() {
    return Engine::Current().GetService<VehicleRegistry>();
}

VehicleController& VehicleRegistry::Spawn(const VehicleDef& def, glm::vec3 position, glm::quat rotation,
                                          bool registerAsPlayer, bool controllable, bool engineRunning) {
    // def is captured by reference, which works because the factory runs before this call returns
    // and is not kept.
    return Spawn([&def](GameObject& root) -> VehicleController& { return BuildVehicle(def, root); },
                 def.carName, position, rotation, registerAsPlayer, controllable, engineRunning);
}

VehicleController& VehicleRegistry::Spawn(const VehicleFactory& factory, const std::string& name,
                                          glm::vec3 position, glm::quat rotation, bool registerAsPlayer,
                                          bool controllable, bool engineRunning) {
    GameObject& root = GameObject::Create(name);
    root.transform().SetPositionAndRotation(position, rotation);
    VehicleController& c = factory(root);
    c.canControl = controllable;
    c.engineRunning = engineRunning;
    // Comes after the factory, since the layer change must reach the child objects it built.
    if (registerAsPlayer) RegisterPlayerVehicle(c, controllable, engineRunning);
    return c;
}

void VehicleRegistry::RegisterPlayerVehicle(VehicleController& v) {
    RegisterPlayerVehicle(v, true, true);
}

void VehicleRegistry::RegisterPlayerVehicle(VehicleController& v, bool controllable, bool engineRunning) {
    if (registered_.get() != &v) DeRegisterPlayerVehicle();
    // Saved only when nothing is registered. Registering the same car again skips this; otherwise
    // a car from layer 0 would save 21, its player layer, and deregistering would leave it there.
    if (!registered_) previousLayer_ = v.gameObject().layer();
    registered_ = Ref<VehicleController>(v);
    player_ = registered_;
    v.canControl = controllable;
    v.engineRunning = engineRunning;
    v.gameObject().SetLayerRecursively(LayerNames::kPlayerCar);
}

void VehicleRegistry::DeRegisterPlayerVehicle() {
    if (VehicleController* v = registered_.get()) {
        v->gameObject().SetLayerRecursively(previousLayer_);
    }
    registered_.Reset();
    player_.Reset();
}

bool VehicleRegistry::TransportPlayer(glm::vec3 position, glm::quat rotation) {
    // Reads player_, so a car assigned without registration moves too.
    VehicleController* v = player_.get();
    if (!v) {
        Log::Error("TransportPlayer: there is no player vehicle. Register one first.");
        return false;
    }
    v->Transport(position, rotation);
    return true;
}

void VehicleRegistry::OnSceneUnloaded() {
    // A car that survives the load keeps its place; a destroyed one already reads as none.
    if (!player_) player_.Reset();
    if (!registered_) registered_.Reset();
}

}  // namespace tv
