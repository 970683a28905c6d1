#pragma once
// Catalogue cars with their look components and nothing else around them (no wallet, no editors), for the
// look model's and the rims' tests. A test seeds the save, builds a car (inactive, as the showroom spawns
// it), may adjust its components, then shows it: active, the active player vehicle, and past the delayed
// rim and colour restore. WithEditors() adds a customizer holding a colour picker and the caliper entry.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "CustomizerFixture.h"
#include "core/SavedKeys.h"
#include "customization/CarCustomization.h"
#include "customization/CarCustomizer.h"
#include "customization/CarWheels.h"
#include "platform/engine/GameObject.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/SavedColor.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "support/TestEngine.h"

namespace tv::test {

class LookFixture : public EngineFixture {
  protected:
    VehicleController& Build(const std::string& name) {
        GameObject& root = GameObject::Create(name);
        root.SetActive(false);
        return BuildLookTestCar(ShippedCar(name), root);
    }
    void Show(VehicleController& car) {
        car.gameObject().SetActive(true);
        VehicleRegistry::Get().SetActivePlayerVehicle(&car);
        Seconds(0.3);
    }
    VehicleController& BuildAndShow(const std::string& name) {
        VehicleController& car = Build(name);
        Show(car);
        return car;
    }
    static CarCustomization& Look(VehicleController& car) { return *car.GetComponent<CarCustomization>(); }
    static CarWheels& Wheels(VehicleController& car) { return *car.GetComponent<CarWheels>(); }

    static PreferenceStore& P() { return Prefs(); }
    static std::string Key(const std::string& car, std::string_view suffix) {
        return keys::PerCar(car, suffix);
    }
    static void SetInt(const std::string& car, std::string_view suffix, int v) {
        P().SetInt(Key(car, suffix), v);
    }
    static void SetFloat(const std::string& car, std::string_view suffix, float v) {
        P().SetFloat(Key(car, suffix), v);
    }

    // A customizer (the garage's editors) with a colour picker and the caliper editor's entry.
    CarCustomizer& WithEditors() {
        ui::Canvas& canvas = ui::CreateCanvas("EditorsCanvas");
        picker_ = Ref<ui::ColorPicker>(&ui::CreateColorPicker(canvas.transform(), "colorPicker"));
        picker_->gameObject().SetActive(false);
        caliperEntry_ = Ref<GameObject>(&GameObject::Create("CaliperMenuButton", &canvas.transform()));
        GameObject& object = GameObject::Create("CarCustomizer");
        CarCustomizer& c = object.AddComponent<CarCustomizer>();
        c.host.colorPicker = picker_;
        c.CaliperMenuButton = caliperEntry_;
        return c;
    }
    ui::ColorPicker& picker() { return *picker_; }
    GameObject& caliperEntry() { return *caliperEntry_; }

  private:
    Ref<ui::ColorPicker> picker_;
    Ref<GameObject> caliperEntry_;
};

}  // namespace tv::test
