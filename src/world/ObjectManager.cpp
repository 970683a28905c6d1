#include "world/ObjectManager.h"

#include <algorithm>

#include <glm/gtx/norm.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {

void ObjectManager::Start() {
    for (GameObject* g : FindGameObjectsWithTag("MovingObject")) {
        objectList.emplace_back(g);
        orjPosition.push_back(g->transform().position());
        orjRotation.push_back(g->transform().rotation());
        orjName.push_back(g->name());
    }
    Invoke([this] { FindPlayer(); }, kFindPlayerDelaySeconds);
}

void ObjectManager::FindPlayer() {
    VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
    Player = Ref<GameObject>(car ? &car->gameObject() : nullptr);
}

void ObjectManager::Update() {
    if (GameTime().frameCount % kCheckEveryFrames == 0) Check();
}

void ObjectManager::Check() {
    Log::Info("Kod girildi");
    // A car spawned after the first look (or one replaced since) is taken now, so nothing waits forever.
    if (!Player) FindPlayer();
    // Slots filled in by hand without their start pose are left alone rather than read past the end.
    const std::size_t slots = std::min({objectList.size(), orjPosition.size(), orjRotation.size()});
    for (std::size_t i = 0; i < slots; ++i) {
        Log::Info("fora girdi");
        if (GameObject* object = objectList[i].get()) {
            if (glm::distance2(object->transform().position(), orjPosition[i]) < kMovedSquaredM) continue;
            Log::Info("Obje yok edildi");
            Ref<GameObject> moved(object);
            Invoke(
                [moved] {
                    if (GameObject* g = moved.get()) Destroy(*g);
                },
                kRemoveDelaySeconds);
            continue;
        }
        // With no player car in the scene nobody can watch the put-back.
        const GameObject* player = Player.get();
        if (player && !(glm::distance2(player->transform().position(), orjPosition[i]) > distancePlayer))
            continue;
        PutBack(i);
    }
}

void ObjectManager::PutBack(std::size_t slot) {
    if (!Bench && !Remake) {
        Log::Error("ObjectManager: no Bench template to put a moved object back with; the slot stays empty.");
        return;
    }
    GameObject& fresh = Remake && slot < orjName.size() ? Remake(orjName[slot]) : Bench();
    fresh.transform().SetParent(&transform(), false);
    fresh.transform().SetPositionAndRotation(orjPosition[slot], orjRotation[slot]);
    objectList[slot] = Ref<GameObject>(fresh);
    Log::Info("Objeyi oluşturdum.");
}

}  // namespace tv
