#pragma once
// A small driving scene: flat ground, one registered player car with its distance meter, and the drive
// manager with its screens, stepped at the headless frame time.
#include <gtest/gtest.h>

#include "core/PlayerManager.h"
#include "core/SavedKeys.h"
#include "driving/CarGameManager.h"
#include "driving/DriveScreens.h"
#include "driving/PauseMenu.h"
#include "driving/TotalDistance.h"
#include "platform/localization/Localization.h"
#include "platform/physics/Physics.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Ui.h"
#include "platform/vehicle/Vehicle.h"
#include "support/TestEngine.h"

namespace tv::test {

class DriveFixture : public EngineFixture {
  protected:
    DriveFixture() {
        Loc().SetDeviceLocaleOverride("en_US");
        Loc().LoadDefaultTable();
        engine().GetService<PhysicsWorld>();
        GameObject& ground = GameObject::Create("ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {2000, 1, 2000};
    }

    VehicleController& PlayerCar(glm::vec3 at = {0, 0, 0}, const std::string& name = "TESTCAR") {
        GameObject& root = GameObject::Create("car");
        root.transform().SetPosition(at);
        VehicleDef def = DefaultVehicleDef();
        def.carName = name;
        VehicleController& car = BuildVehicle(def, root);
        root.AddComponent<TotalDistance>();
        VehicleRegistry::Get().RegisterPlayerVehicle(car);
        return car;
    }

    // The manager with its banner and pop-ups, initialised and past its start-up jump timer (0.85 s).
    // With a wallet, as the garage leaves one behind; without, as a drive scene loaded on its own.
    CarGameManager& Manager(bool withWallet = true) {
        if (withWallet && !PlayerManager::instance())
            GameObject::Create("PlayerManager").AddComponent<PlayerManager>();
        ui::Canvas& canvas = ui::CreateCanvas("DriveCanvas");
        ui::RectTransform& safe = ui::CreateSafeArea(canvas);
        GameObject& host = GameObject::Create("CarGameManager");
        host.AddComponent<AudioSource>().playOnAwake = false;
        CarGameManager& m = host.AddComponent<CarGameManager>();
        BuildCarGameScreens(safe, m);
        Seconds(1.0);
        return m;
    }

    static std::string TextOf(const Ref<ui::Label>& l) { return l ? l->text() : "<none>"; }
    static bool Shown(const Ref<GameObject>& g) { return g && g->activeSelf(); }
    int Cash() { return Prefs().GetInt(keys::kCashAmount); }
};

}  // namespace tv::test
