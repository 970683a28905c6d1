#pragma once
// A small garage for the garage's tests: the real garage build (studio, managers, every screen) over a
// catalogue of test cars made from the default vehicle definition, each with its CarStats and CarTuning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlayerManager.h"
#include "core/SavedKeys.h"
#include "garage/CarSetup.h"
#include "garage/GarageSetup.h"
#include "garage/ScreenManager.h"
#include "garage/ShopManager.h"
#include "platform/engine/SceneLoader.h"
#include "platform/localization/Localization.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Ui.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/VehicleCatalogue.h"
#include "support/TestEngine.h"

namespace tv::test {

struct TestCar {
    std::string name;
    int price = 0;
    bool diamonds = false;
    float speed = 40.0f;
};

inline VehicleDef TestCarDef(const std::string& name) {
    VehicleDef def = DefaultVehicleDef();
    def.carName = name;
    def.maxEngineTorque = 200.0f;
    def.maxspeed = 180.0f;
    def.finalRatio = 3.5f;
    def.NoSConsumption = 25.0f;
    def.NoSRegenerateTime = 4.0f;
    return def;
}

// Builds a test car as the game's factory does: inactive while assembled, awake once complete.
inline VehicleController& BuildTestCar(const TestCar& car, GameObject& root) {
    const bool wasActive = root.activeSelf();
    root.SetActive(false);
    VehicleController& c = BuildVehicle(TestCarDef(car.name), root);
    c.carName = car.name;
    CarStatsValues v;
    v.carName = car.name;
    v.price = car.price;
    v.isDiamondBuy = car.diamonds;
    v.speed = car.speed;
    AddCarGameComponents(root, v);
    root.SetActive(wasActive);
    return c;
}

inline void FillCatalogue(const std::vector<TestCar>& cars) {
    VehicleCatalogue& catalogue = VehicleCatalogue::Get();
    catalogue.vehicles.clear();
    for (const TestCar& car : cars) {
        catalogue.vehicles.push_back(
            {car.name, [car](GameObject& root) -> VehicleController& { return BuildTestCar(car, root); }});
    }
}

class GarageFixture : public EngineFixture {
  protected:
    GarageFixture() {
        Loc().SetDeviceLocaleOverride("en_US");
        Loc().LoadDefaultTable();
        engine().SetBuildList(
            {{"boot", nullptr}, {"garage", [](SceneBuild&) { BuildGarage("drive"); }}, {"drive", nullptr}});
    }
    void LoadScene(const std::string& name) {
        ASSERT_TRUE(SceneLoader::Load(name));
        for (int i = 0; i < 60 && engine().GetService<SceneLoader>().isLoading(); ++i) Frames(1);
        Frames(2);
    }
    // The garage with these cars, settled past its delayed start-up steps.
    void OpenGarage(const std::vector<TestCar>& cars) {
        FillCatalogue(cars);
        LoadScene("garage");
        Seconds(0.5);
    }
    PreferenceStore& prefs() { return Prefs(); }
    ScreenManager& screens() { return ScreenManager::Instance(); }
    ShopManager& shop() { return *FindObjectOfType<ShopManager>(); }
    PlayerManager& wallet() { return *PlayerManager::instance(); }
    static GameObject& Find(const std::string& path) {
        GameObject* g = FindObject(path);
        if (!g) ADD_FAILURE() << "no object " << path;
        return *g;
    }
    // Clicks like a player: press and release at the object's centre (fails when covered or disabled).
    void Click(const std::string& name, int settleFrames = 30) {
        GameObject* g = FindAnywhere(name);
        ASSERT_NE(g, nullptr) << name;
        std::string why = ui::UiSystem::Get().ClickObject(*g);
        ASSERT_EQ(why, "") << name;
        Frames(settleFrames);
    }
    static GameObject* FindAnywhere(const std::string& name);
    static bool IsActive(const std::string& name) {
        GameObject* g = FindAnywhere(name);
        return g && g->activeInHierarchy();
    }
    static std::string TextOf(const std::string& name) {
        GameObject* g = FindAnywhere(name);
        auto* l = g ? g->GetComponent<ui::Label>() : nullptr;
        return l ? l->text() : "<no label " + name + ">";
    }
};

// Depth first over every root, inactive objects too; "a/b" finds b under the first a.
inline GameObject* FindIn(Transform& t, const std::string& name) {
    if (t.gameObject().name() == name) return &t.gameObject();
    for (Transform* c : t.children()) {
        if (GameObject* g = FindIn(*c, name)) return g;
    }
    return nullptr;
}

inline GameObject* GarageFixture::FindAnywhere(const std::string& path) {
    std::size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* root : Engine::Current().RootObjects()) {
        if (root->isDestroyQueued()) continue;
        GameObject* g = FindIn(root->transform(), first);
        if (!g) continue;
        if (slash == std::string::npos) return g;
        Transform* deeper = g->transform().Find(path.substr(slash + 1));
        if (deeper) return &deeper->gameObject();
    }
    return nullptr;
}

}  // namespace tv::test
