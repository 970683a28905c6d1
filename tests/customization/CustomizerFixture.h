#pragma once
// A garage-like scene built in code for the customizer's tests: a wallet, real catalogue cars built as
// the car factory builds them (vehicle, model, stats, look components), the shown car registered as the
// active player vehicle, and a CarCustomizer with every control it uses. The confirmation dialog is a
// recording host with a real Yes button and price label, so a test presses apply, then Yes.
//
// The default scene shows VELKA; KAYRA (the off-road car) is built beside it, inactive. Show(name) switches
// the car on show the way the showroom does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/CarCatalogue.h"
#include "content/CarModel.h"
#include "core/CarStats.h"
#include "core/PlayerManager.h"
#include "core/SavedKeys.h"
#include "customization/CarCustomization.h"
#include "customization/CarCustomizer.h"
#include "customization/CarLook.h"
#include "customization/CarWheels.h"
#include "customization/UpdateTextSlider.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/Localization.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/TextMesh3D.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/SavedColor.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDef.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "platform/vehicle/VehicleWheel.h"
#include "support/TestEngine.h"

namespace tv::test {

inline constexpr char kVelka[] = "VELKA";
inline constexpr char kKayra[] = "KAYRA";  // the off-road car

// The shipped catalogue, read once per process.
inline const std::vector<content::CarDescription>& ShippedCars() {
    static const std::vector<content::CarDescription> cars = [] {
        auto r =
            content::LoadCarCatalogue(std::filesystem::path(TARVANO_SOURCE_DIR) / "assets" / "cars.json");
        EXPECT_TRUE(r.ok()) << r.error;
        return r.cars;
    }();
    return cars;
}

inline const content::CarDescription& ShippedCar(const std::string& name) {
    for (const content::CarDescription& c : ShippedCars()) {
        if (c.name == name) return c;
    }
    ADD_FAILURE() << "no catalogue car " << name;
    return ShippedCars().front();
}

// The vehicle half of the car factory's definition: size, wheels and springs from the description.
inline VehicleDef LookTestVehicleDef(const content::CarDescription& car) {
    const content::CarDimensions& d = car.dimensions;
    VehicleDef def = DefaultVehicleDef();
    def.carName = car.name;
    def.massKg = car.tuning.massKg;
    def.bodySize = {d.widthM * 0.96f, std::max(0.4f, (d.heightM - d.rideHeightM) * 0.8f), d.lengthM * 0.97f};
    def.bodyClearance = d.rideHeightM;
    def.wheelbase = d.wheelbaseM;
    def.trackWidth = d.trackM;
    def.wheelRadius = d.wheelRadiusM;
    def.wheelWidth = d.wheelWidthM;
    def.suspensionDistance = car.tuning.suspension.travelM;
    SuspensionSpring spring{car.tuning.suspension.springForce, car.tuning.suspension.damper,
                            car.tuning.suspension.targetPosition};
    def.frontSpring = spring;
    def.rearSpring = spring;
    return def;
}

// A catalogue car as the factory assembles it: inactive while built, awake once complete. The body is
// kinematic so the car stands still in a scene without ground.
inline VehicleController& BuildLookTestCar(const content::CarDescription& car, GameObject& root) {
    const bool wasActive = root.activeSelf();
    root.SetActive(false);
    VehicleController& controller = BuildVehicle(LookTestVehicleDef(car), root);
    controller.carName = car.name;
    if (auto* body = root.GetComponent<Rigidbody>()) body->isKinematic = true;
    content::CarModelParts parts = content::BuildCarModel(car, root);
    for (int i = 0; i < 4; ++i) {
        if (VehicleWheel* w = controller.wheel(i)) w->wheelModel = parts.wheels[static_cast<std::size_t>(i)];
    }
    CarStats& stats = root.AddComponent<CarStats>();
    CarStatsValues values;
    values.carName = car.name;
    values.speed = car.scores.speed;
    values.handling = car.scores.handling;
    values.offroad = car.scores.offroad;
    values.price = car.price;
    values.isDiamondBuy = car.currency == content::Currency::Diamond;
    stats.Apply(values);
    stats.numberPlate = parts.numberPlateFront;
    if (parts.numberPlateBack) stats.extraNumberPlates.push_back(parts.numberPlateBack);
    AddCarLookComponents(root, car, parts);
    root.SetActive(wasActive);
    return controller;
}

// What the customizer asked of the garage's screen flow.
struct HostRecord {
    int opened = 0;  // OpenConfirmation calls
    int closed = 0;  // CloseConfirmation calls
    int bankOpened = 0;
    bool dialogOpen = false;
    std::string icon = "cash";  // "cash" or "diamond": the dialog's last icon
    bool screenOpen = true;     // what isOpenScreen answers
    std::vector<bool> camSetPosition;
};

class CustomizerFixture : public EngineFixture {
  protected:
    // The cars built, in this order; the first is shown.
    virtual std::vector<std::string> CarNames() const { return {kVelka, kKayra}; }
    // Saved values written before anything is built (a returning player's save).
    virtual void SeedSave(PreferenceStore& /*prefs*/) {}

    void SetUp() override {
        Loc().SetDeviceLocaleOverride("en_US");
        Loc().LoadDefaultTable();
        PreferenceStore& prefs = Prefs();
        prefs.SetInt(keys::kCashAmount, kStartCash);
        prefs.SetInt(keys::kDiamondAmount, kStartDiamonds);
        SeedSave(prefs);

        GameObject& walletObject = GameObject::Create("PlayerManager");
        wallet_ = Ref<PlayerManager>(&walletObject.AddComponent<PlayerManager>());

        for (const std::string& name : CarNames()) {
            GameObject& root = GameObject::Create(name);
            root.SetActive(false);
            cars_[name] = Ref<VehicleController>(&BuildLookTestCar(ShippedCar(name), root));
        }
        shown_ = CarNames().front();
        cars_[shown_]->gameObject().SetActive(true);
        VehicleRegistry::Get().SetActivePlayerVehicle(cars_[shown_].get());

        BuildCustomizer();
        // Past the customizer's start-up and the wheels' delayed rim and colour restore.
        Seconds(0.3);
    }

    // ---- the scene
    PlayerManager& wallet() { return *wallet_; }
    CarCustomizer& customizer() { return *customizer_; }
    HostRecord& host() { return host_; }
    PreferenceStore& Prefs() { return tv::Prefs(); }
    VehicleController& car() { return *cars_.at(shown_); }
    VehicleController& car(const std::string& name) { return *cars_.at(name); }
    const std::string& carName() const { return shown_; }
    CarCustomization* look() { return car().gameObject().GetComponent<CarCustomization>(); }
    CarWheels* wheels() { return car().gameObject().GetComponent<CarWheels>(); }
    CarStats* stats() { return car().gameObject().GetComponent<CarStats>(); }
    ui::Button& yesButton() { return *yes_; }
    ui::Label& priceLabel() { return *price_; }
    ui::ColorPicker& colorPicker() { return *picker_; }
    std::string Key(std::string_view suffix) const { return keys::PerCar(shown_, suffix); }

    // ---- the wallet
    int Cash() { return wallet().cashAmount; }
    int Diamonds() { return wallet().diamondAmount; }
    void SetWallet(int cash, int diamonds) {
        wallet().cashAmount = cash;
        wallet().diamondAmount = diamonds;
        Prefs().SetInt(keys::kCashAmount, cash);
        Prefs().SetInt(keys::kDiamondAmount, diamonds);
    }

    // ---- the dialog
    // Presses the dialog's Yes button as the player would (its run-time listeners run).
    void PressYes() {
        yes_->onClick.Invoke();
        Frames(1);
    }
    std::string InfoText() { return customizer().infoText ? customizer().infoText->text() : std::string(); }
    Color InfoColor() { return customizer().infoText ? customizer().infoText->color : Color{}; }

    // Shows another built car the way the showroom switches cars.
    void Show(const std::string& name) {
        for (auto& [n, c] : cars_) c->gameObject().SetActive(n == name);
        shown_ = name;
        VehicleRegistry::Get().SetActivePlayerVehicle(cars_.at(name).get());
        Seconds(0.3);
        if (CarWheels* w = wheels()) w->SetCarWheelColor();
    }

    // Destroys the shown car and builds it again from its save: what the next garage visit would show.
    void RebuildShownCar() {
        GameObject& old = car().gameObject();
        Destroy(old);
        Frames(1);
        GameObject& root = GameObject::Create(shown_);
        root.SetActive(false);
        cars_[shown_] = Ref<VehicleController>(&BuildLookTestCar(ShippedCar(shown_), root));
        root.SetActive(true);
        VehicleRegistry::Get().SetActivePlayerVehicle(cars_[shown_].get());
        Seconds(0.3);
    }

    // Moves the game's store onto a fresh folder (the wallet and the save so far come along), for
    // tests of what reaches the disk. DiskSave() opens the same file again, as the next run would.
    void UseDiskStore() {
        disk_ = std::make_unique<TempDir>();
        std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(disk_->path());
        store->SetInt(keys::kCashAmount, Cash());
        store->SetInt(keys::kDiamondAmount, Diamonds());
        engine().SetService(std::move(store));
    }
    std::unique_ptr<PreferenceStore> DiskSave() { return PreferenceStore::Open(disk_->path()); }

    static constexpr int kStartCash = 100000;
    static constexpr int kStartDiamonds = 1000;

  private:
    void BuildCustomizer() {
        ui::Canvas& canvas = ui::CreateCanvas("CustomizerCanvas");
        Transform& ui = canvas.transform();

        GameObject& menu = GameObject::Create("customizeMenu", &ui);
        GameObject& dialog = GameObject::Create("confirmDialog", &ui);
        price_ = Ref<ui::Label>(&ui::CreateLabel(dialog.transform(), "confirmPriceTxt", ""));
        yes_ = Ref<ui::Button>(&ui::CreateButton(dialog.transform(), "YesConfirmButton", "Yes"));
        picker_ = Ref<ui::ColorPicker>(&ui::CreateColorPicker(ui, "colorPicker"));
        picker_->gameObject().SetActive(false);

        GameObject& object = GameObject::Create("CarCustomizer");
        object.SetActive(false);
        object.AddComponent<AudioSource>().playOnAwake = false;
        CarCustomizer& c = object.AddComponent<CarCustomizer>();
        customizer_ = Ref<CarCustomizer>(&c);
        Transform& m = menu.transform();

        auto button = [&](const char* name) { return Ref<ui::Button>(&ui::CreateButton(m, name, name)); };
        auto slider = [&](const char* name, float lo, float hi, float value) {
            ui::Slider& s = ui::CreateSlider(m, name);
            s.SetRange(lo, hi);
            s.SetValueWithoutNotify(value);
            return Ref<ui::Slider>(&s);
        };
        auto label = [&](const char* name) { return Ref<ui::Label>(&ui::CreateLabel(m, name, "")); };
        auto object_ = [&](const Ref<ui::Button>& b) { return Ref<GameObject>(&b->gameObject()); };

        c.wheelNextButton = button("wheelNextButton");
        c.wheelPrevButton = button("wheelPrevButton");
        c.frontCamberSlider = slider("frontCamberSlider", -10.0f, 10.0f, 0.0f);
        c.rearCamberSlider = slider("rearCamberSlider", -10.0f, 10.0f, 0.0f);
        c.frontSuspansionSlider = slider("frontSuspansionSlider", 0.0f, 1.0f, 0.5f);
        c.rearSuspansionSlider = slider("rearSuspansionSlider", 0.0f, 1.0f, 0.5f);
        c.glassSlider = slider("glassSlider", 0.0f, 1.0f, 0.5f);
        c.carBodyColorSlider = slider("carBodyColorSlider", 0.0f, 1.0f, 0.5f);
        c.carCaliperColorSlider = slider("carCaliperColorSlider", 0.0f, 1.0f, 0.5f);
        c.carWheelColorSlider = slider("carWheelColorSlider", 0.0f, 1.0f, 0.5f);
        for (const Ref<ui::Slider>* s : {&c.frontSuspansionSlider, &c.rearSuspansionSlider}) {
            UpdateTextSlider& percent = (*s)->gameObject().AddComponent<UpdateTextSlider>();
            percent.slider = *s;
            percent.sliderValueTXT = Ref<ui::Label>(&ui::CreateLabel((*s)->transform(), "percent", ""));
        }

        c.carStckButton = button("carStickerApplyButton");
        c.carStickerApplyButton = object_(c.carStckButton);
        c.carNumberPlateButton = button("carNumberPlateApplyButton");
        c.carNumberPlateApplyButton = object_(c.carNumberPlateButton);
        c.camberinstallButton = object_(button("camberinstallButton"));
        c.glassColorApplyButton = object_(button("glassColorApplyButton"));
        c.bodyColorApplyButton = object_(button("bodyColorApplyButton"));
        c.caliperColorApplyButton = object_(button("caliperColorApplyButton"));
        c.wheelColorApllyButton = object_(button("wheelColorApllyButton"));
        c.wheelRimsApllyButton = object_(button("wheelRimsApllyButton"));
        c.carCmfProButton = button("carCmfProButton");
        c.carCmfProWheelButton = button("carCmfProWheelButton");
        c.carCmfButton = button("carCmfButton");
        c.carHlgrmButton = button("carHlgrmButton");
        c.numberPlateinputField = Ref<ui::InputField>(&ui::CreateInputField(m, "numberPlateinputField", ""));

        GameObject& info = GameObject::Create("infoScreen", &ui);
        c.infoScreen = Ref<GameObject>(&info);
        c.infoText = Ref<ui::Label>(&ui::CreateLabel(info.transform(), "infoText", ""));
        c.wheelRimsPriceTxt = label("wheelRimsPriceTxt");
        c.carFeatureText = label("carFeatureText");
        c.CaliperMenuButton = object_(button("CaliperMenuButton"));
        c.stickerCountTxt = label("stickerCountTxt");
        c.nextStickerButton = button("nextStickerButton");
        c.prevStickerButton = button("prevStickerButton");
        c.stickerLocationText = label("stickerLocationText");
        for (int i = 0; i < 10; ++i)
            c.shopPriceTxt.push_back(label(("shopPriceTxt" + std::to_string(i)).c_str()));

        CustomizerHost& h = c.host;
        h.OpenConfirmation = [this] {
            ++host_.opened;
            host_.dialogOpen = true;
        };
        h.CloseConfirmation = [this] {
            ++host_.closed;
            host_.dialogOpen = false;
        };
        h.BankOpenScreen = [this] { ++host_.bankOpened; };
        h.ConfirmIconSetDiamond = [this] { host_.icon = "diamond"; };
        h.ConfirmIconSetCash = [this] { host_.icon = "cash"; };
        h.isOpenScreen = [this] { return host_.screenOpen; };
        h.SetCamSetPosition = [this](bool v) { host_.camSetPosition.push_back(v); };
        h.confirmPriceTxt = price_;
        h.YesConfirmButton = yes_;
        h.customizeMenu = Ref<GameObject>(&menu);
        h.colorPicker = picker_;

        object.SetActive(true);
    }

    Ref<PlayerManager> wallet_;
    Ref<CarCustomizer> customizer_;
    std::map<std::string, Ref<VehicleController>> cars_;
    std::string shown_;
    HostRecord host_;
    Ref<ui::Button> yes_;
    Ref<ui::Label> price_;
    Ref<ui::ColorPicker> picker_;
    std::unique_ptr<TempDir> disk_;
};

}  // namespace tv::test
