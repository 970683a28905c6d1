#include "garage/CarTuning.h"

#include <algorithm>

#include "core/SavedKeys.h"
#include "garage/CarStats.h"
#include "garage/ScreenManager.h"
#include "platform/engine/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/VehicleWheel.h"

namespace tv {

VehicleController* CarTuning::Controller() {
    if (!controller) controller = Ref<VehicleController>(GetComponent<VehicleController>());
    return controller.get();
}

void CarTuning::Awake() {
    InitGetStartCarProperty();
    Invoke([this] { SetMaxEngine(); }, kSetMaxEngineDelaySeconds);
}

bool CarTuning::NitroUnlocked(const std::string& carName) {
    PreferenceStore& prefs = Prefs();
    return prefs.GetInt(keys::UpgradeLevel(carName, keys::upgrade::kEngine)) >= kNosEngineLevel &&
           prefs.GetInt(keys::UpgradeLevel(carName, keys::upgrade::kTurbo)) >= kNosTurboLevel;
}

void CarTuning::InitGetStartCarProperty() {
    VehicleController* c = Controller();
    if (!c) {
        Log::Error("CarTuning on '{}' found no VehicleController; add it after the car's controller.",
                   gameObject().name());
        return;
    }
    CarStats* stats = GetComponent<CarStats>();
    if (stats) c->carName = stats->carName;
    const std::string& name = c->carName;
    PreferenceStore& prefs = Prefs();
    std::vector<VehicleWheel*> wheels = c->wheels();

    if (prefs.HasKey(keys::CarMaxEngine(name))) {
        c->NoSConsumption = prefs.GetFloat(keys::CarNosConsumption(name));
        c->tempNosRegenerateTime = prefs.GetFloat(keys::CarNosRegenerateTime(name));
        c->NoSRegenerateTime = c->tempNosRegenerateTime;
        c->maxspeed = prefs.GetFloat(keys::CarMaxSpeed(name));
        c->finalRatio = prefs.GetFloat(keys::CarFinalRatio(name));
        c->maxEngineTorque = prefs.GetFloat(keys::CarMaxEngine(name));
        VehicleSettings::Get().automaticGearbox = prefs.GetInt(keys::kGear) == 1;
        for (int i = 0; i < static_cast<int>(wheels.size()); ++i) {
            SuspensionSpring& s = wheels[static_cast<std::size_t>(i)]->suspensionSpring;
            s.spring = prefs.GetFloat(keys::WheelSusSpring(name, i));
            s.damper = prefs.GetFloat(keys::WheelSusDamper(name, i));
            s.targetPosition = prefs.GetFloat(keys::WheelSusTargetPos(name, i));
        }
    } else {
        // One transaction: a car is either fully saved or seen for the first time again.
        PreferenceStore::Transaction tx(prefs);
        prefs.SetInt(keys::kGear, 1);
        prefs.SetFloat(keys::CarMaxEngine(name), c->maxEngineTorque);
        prefs.SetFloat(keys::CarFinalRatio(name), c->finalRatioTemp);
        prefs.SetFloat(keys::CarMaxSpeed(name), c->maxspeed);
        if (!prefs.HasKey(keys::CarNosConsumption(name))) {
            prefs.SetFloat(keys::CarNosConsumption(name), c->NoSConsumption);
            prefs.SetFloat(keys::CarNosRegenerateTime(name), c->NoSRegenerateTime);
            c->tempNosRegenerateTime = c->NoSRegenerateTime;
        }
        for (int i = 0; i < static_cast<int>(wheels.size()); ++i) {
            const SuspensionSpring& s = wheels[static_cast<std::size_t>(i)]->suspensionSpring;
            prefs.SetFloat(keys::WheelSusSpring(name, i), s.spring);
            prefs.SetFloat(keys::WheelSusDamper(name, i), s.damper);
            prefs.SetFloat(keys::WheelSusTargetPos(name, i), s.targetPosition);
        }
    }

    if (NitroUnlocked(name)) {
        prefs.SetInt(keys::CarNos(name), 1);
        c->useNOS = true;
    } else {
        c->useNOS = false;
    }

    // The exterior engine sound plays in the driving scenes only.
    if (stats) {
        if (GameObject* audio = stats->AdvancedEngineAudio.get()) {
            audio->SetActive(FindObjectOfType<ScreenManager>(true) == nullptr);
        }
    }
}

void CarTuning::SetMaxEngine() {
    VehicleController* c = Controller();
    if (!c) return;
    c->maxspeed = Prefs().GetFloat(keys::CarMaxSpeed(c->carName));
}

void CarTuning::SaveEngine() {
    VehicleController* c = Controller();
    PreferenceStore& prefs = Prefs();
    PreferenceStore::Transaction tx(prefs);
    prefs.SetFloat(keys::CarMaxEngine(c->carName), c->maxEngineTorque);
    prefs.SetFloat(keys::CarMaxSpeed(c->carName), c->maxspeed);
}

void CarTuning::upGradeEngine() {
    VehicleController* c = Controller();
    if (!c) return;
    c->maxEngineTorque += 1.0f;
    c->maxspeed += 1.0f;
    SaveEngine();
}

void CarTuning::upGradeTurbo() {
    VehicleController* c = Controller();
    if (!c) return;
    c->maxEngineTorque += 0.5f;
    SaveEngine();
}

void CarTuning::upGradeNos() {
    VehicleController* c = Controller();
    if (!c) return;
    // Held at zero: a negative rate would fill the tank while boosting, a negative delay means nothing.
    c->NoSConsumption = std::max(0.0f, c->NoSConsumption - 0.25f);
    c->tempNosRegenerateTime = std::max(0.0f, c->tempNosRegenerateTime - 0.25f);
    PreferenceStore& prefs = Prefs();
    PreferenceStore::Transaction tx(prefs);
    prefs.SetFloat(keys::CarNosConsumption(c->carName), c->NoSConsumption);
    prefs.SetFloat(keys::CarNosRegenerateTime(c->carName), c->tempNosRegenerateTime);
}

void CarTuning::upGradeDiferansiyal() {
    VehicleController* c = Controller();
    if (!c) return;
    // The ratio in use changes the next time the car is created.
    c->finalRatioTemp += 0.001f;
    Prefs().SetFloat(keys::CarFinalRatio(c->carName), c->finalRatioTemp);
}

void CarTuning::upGradeSuspansiyon() {
    VehicleController* c = Controller();
    if (!c) return;
    PreferenceStore& prefs = Prefs();
    PreferenceStore::Transaction tx(prefs);
    std::vector<VehicleWheel*> wheels = c->wheels();
    for (int i = 0; i < static_cast<int>(wheels.size()); ++i) {
        SuspensionSpring& s = wheels[static_cast<std::size_t>(i)]->suspensionSpring;
        s.spring += 250.0f;
        s.targetPosition -= 0.0025f;
        prefs.SetFloat(keys::WheelSusSpring(c->carName, i), s.spring);
        prefs.SetFloat(keys::WheelSusTargetPos(c->carName, i), s.targetPosition);
    }
}

void CarTuning::UpGradeTires() {
    VehicleController* c = Controller();
    if (!c) return;
    PreferenceStore& prefs = Prefs();
    PreferenceStore::Transaction tx(prefs);
    std::vector<VehicleWheel*> wheels = c->wheels();
    for (int i = 0; i < static_cast<int>(wheels.size()); ++i) {
        SuspensionSpring& s = wheels[static_cast<std::size_t>(i)]->suspensionSpring;
        s.damper -= 25.0f;
        prefs.SetFloat(keys::WheelSusDamper(c->carName, i), s.damper);
    }
}

}  // namespace tv
