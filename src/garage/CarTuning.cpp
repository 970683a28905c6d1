/*
 * Carries a car's upgrades between the saved store and the live vehicle controller. On waking, the
 * restore either loads saved values onto the controller, after a range check against the catalogue
 * values it still holds, or stores those values as the starting point. An upgrade then moves
 * controller or wheel fields by a fixed step and saves the resulting values, not the number of
 * steps, so the next restore has nothing to replay. The tuning keys are built from the car's name,
 * which must be set before any of this runs.
 */
#include "garage/CarTuning.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/CarStats.h"
#include "core/SavedKeys.h"
#include "platform/engine/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/VehicleWheel.h"

namespace tv {
namespace {

// What 19 purchases of every row can do to a catalogue value (each row stops at level 20).
struct Reach {
    float down = 0.0f;  // the most the upgrades take off
    float up = 0.0f;    // the most they add
};
// Rows start at level 1, so level 20 is 19 purchases away. The steps multiplied below repeat those
// in the upgrade methods: change both together, or a properly earned value may fall outside the
// accepted range.
constexpr float kLevels = 19.0f;
// With both rows at level 20 this is 19 * 1.5 = 28.5.
constexpr Reach kTorqueReach{0.0f, kLevels*(1.0f + 0.5f)};  // engine and turbo
constexpr Reach kTopSpeedReach{0.0f, kLevels * 1.0f};
constexpr Reach kFinalRatioReach{0.0f, kLevels * 0.001f};
constexpr Reach kNitroReach{kLevels * 0.25f, 0.0f};  // consumption and regeneration delay
constexpr Reach kSpringReach{0.0f, kLevels * 250.0f};
constexpr Reach kDamperReach{kLevels * 25.0f, 0.0f};
constexpr Reach kTargetPositionReach{kLevels * 0.0025f, 0.0f};

// Restores saved tuning values that a damaged or hand-edited save cannot turn into a NaN or immobile
// car. A value is trusted from (catalogue - reach.down - |catalogue| / 2) to (catalogue + reach.up +
// |catalogue|): the slack keeps saves valid across a retuned catalogue, while NaN, infinities and
// absurd values (1e30) fall outside. Nitro values are never negative. A bad value gives way to the
// catalogue value, which is saved in its place; the bad keys are reported in one line per car.
class TuningReader {
  public:
    explicit TuningReader(PreferenceStore& prefs) : prefs_(prefs) {}

    float Read(const std::string& key, float catalogue, Reach reach, bool nonNegative = false) {
        // NaN as the default makes a missing key fail the test below, so it is repaired just like
        // a damaged one.
        const float saved = prefs_.GetFloat(key, NAN);
        const float slack = std::abs(catalogue);
        // For a catalogue top speed of 200 the range runs from 200 - 0 - 100 = 100 to 200 + 19 +
        // 200 = 419.
        float low = catalogue - reach.down - slack * 0.5f;
        // A nitro value of 2 would give 2 - 4.75 - 1 = -3.75; the floor lifts that to 0, where the
        // upgrade itself stops.
        if (nonNegative) low = std::max(low, 0.0f);
        const float high = catalogue + reach.up + slack;
        if (std::isfinite(saved) && saved >= low && saved <= high) return saved;
        bad_.push_back(key + " = " + std::to_string(saved));
        fallbacks_.emplace_back(key, catalogue);
        return catalogue;
    }

    // Call once after the last Read: bad values are only collected until then, and without this
    // call the store would keep them.
    void Finish(const std::string& carName) {
        if (bad_.empty()) return;
        std::string list;
        for (const std::string& b : bad_) list += (list.empty() ? "" : ", ") + b;
        Log::Error("Saved tuning of '{}' is out of range ({}); the catalogue values are used.", carName,
                   list);
        PreferenceStore::Transaction tx(prefs_);
        for (const auto& [key, value] : fallbacks_) prefs_.SetFloat(key, value);
    }

  private:
    PreferenceStore& prefs_;
    std::vector<std::string> bad_;
    std::vector<std::pair<std::string, float>> fallbacks_;
};

}  // namespace

VehicleController* CarTuning::Controller() {
    if (!controller) controller = Ref<VehicleController>(GetComponent<VehicleController>());
    return controller.get();
}

void CarTuning::Awake() {
    InitGetStartCarProperty();
    Invoke([this] { SetMaxEngine(); }, kSetMaxEngineDelaySeconds);
}

// Reads the saved levels and not a controller, so it can answer for a car that is not loaded. Both
// minimums must be met: engine 7 with turbo 4 is still locked.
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
    // Must come before the keys are built, because name below refers to this same field.
    if (stats) c->carName = stats->carName;
    const std::string& name = c->carName;
    PreferenceStore& prefs = Prefs();
    std::vector<VehicleWheel*> wheels = c->wheels();

    // The engine key stands for the whole set: its presence marks a car that has been saved
    // before.
    if (prefs.HasKey(keys::CarMaxEngine(name))) {
        // The controller still holds the catalogue values here.
        TuningReader saved(prefs);
        c->NoSConsumption = saved.Read(keys::CarNosConsumption(name), c->NoSConsumption, kNitroReach, true);
        // Both delay fields start out equal. Upgrades then lower only the temp one, and the other
        // follows at the next restore.
        c->tempNosRegenerateTime =
            saved.Read(keys::CarNosRegenerateTime(name), c->NoSRegenerateTime, kNitroReach, true);
        c->NoSRegenerateTime = c->tempNosRegenerateTime;
        c->maxspeed = saved.Read(keys::CarMaxSpeed(name), c->maxspeed, kTopSpeedReach);
        c->finalRatio = saved.Read(keys::CarFinalRatio(name), c->finalRatioTemp, kFinalRatioReach);
        c->maxEngineTorque = saved.Read(keys::CarMaxEngine(name), c->maxEngineTorque, kTorqueReach);
        VehicleSettings::Get().automaticGearbox = prefs.GetInt(keys::kGear) == 1;
        // Wheels are keyed by index, so saved springs return to the right wheel only while the
        // order of wheels() stays the same.
        for (int i = 0; i < static_cast<int>(wheels.size()); ++i) {
            SuspensionSpring& s = wheels[static_cast<std::size_t>(i)]->suspensionSpring;
            s.spring = saved.Read(keys::WheelSusSpring(name, i), s.spring, kSpringReach);
            s.damper = saved.Read(keys::WheelSusDamper(name, i), s.damper, kDamperReach);
            s.targetPosition =
                saved.Read(keys::WheelSusTargetPos(name, i), s.targetPosition, kTargetPositionReach);
        }
        saved.Finish(name);
    } else {
        // One transaction: a car is either fully saved or seen for the first time again.
        PreferenceStore::Transaction tx(prefs);
        prefs.SetInt(keys::kGear, 1);
        prefs.SetFloat(keys::CarMaxEngine(name), c->maxEngineTorque);
        prefs.SetFloat(keys::CarFinalRatio(name), c->finalRatioTemp);
        prefs.SetFloat(keys::CarMaxSpeed(name), c->maxspeed);
        // Nitro values have a test of their own, so ones already saved are kept even when the rest
        // of the car is new.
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

    // Decided afresh from the saved levels at each restore; the CarNos key is written here but not
    // consulted.
    if (NitroUnlocked(name)) {
        prefs.SetInt(keys::CarNos(name), 1);
        c->useNOS = true;
    } else {
        c->useNOS = false;
    }

    ApplyEngineAudio();
}

void CarTuning::ShowInShowroom() {
    // When the flag is set after waking, the restore has already switched the sound on, so the
    // choice must be applied again.
    showroomCar = true;
    ApplyEngineAudio();
}

// The exterior engine sound plays in the driving scenes only.
void CarTuning::ApplyEngineAudio() {
    CarStats* stats = gameObject().GetComponent<CarStats>();
    if (!stats) return;
    if (GameObject* audio = stats->AdvancedEngineAudio.get()) audio->SetActive(!showroomCar);
}

// Runs a short while after waking and puts the saved top speed back over any change made to the
// field in between. The restore has by then read or written this key.
void CarTuning::SetMaxEngine() {
    VehicleController* c = Controller();
    if (!c) return;
    c->maxspeed = Prefs().GetFloat(keys::CarMaxSpeed(c->carName));
}

// Stores torque and top speed in one transaction, so neither is saved without the other. The
// controller must exist: it is used here unchecked, and both callers test it first.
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
    // The step builds on the live field, so the restore must have run before: a torque restored as
    // 303 becomes 304.
    c->maxEngineTorque += 1.0f;
    c->maxspeed += 1.0f;
    SaveEngine();
}

void CarTuning::upGradeTurbo() {
    VehicleController* c = Controller();
    if (!c) return;
    // Turbo raises torque alone, by half an engine step; the top speed is saved again unchanged.
    c->maxEngineTorque += 0.5f;
    SaveEngine();
}

void CarTuning::upGradeNos() {
    VehicleController* c = Controller();
    if (!c) return;
    // Held at zero: a negative rate would fill the tank while boosting, a negative delay means nothing.
    c->NoSConsumption = std::max(0.0f, c->NoSConsumption - 0.25f);
    // Only the temp delay changes now: 1.0 becomes 0.75, and 0.1 becomes 0 instead of -0.15.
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

// Stiffens the spring and lowers the target position of every wheel; the damper belongs to the
// tires row. Two levels add 500 to the spring and take 0.005 off the target. The transaction keeps
// the wheels from being saved at different levels.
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

// Compares with the same names that build the saved level keys, so a row's level and its tuning
// step share one spelling.
void CarTuning::TakeLevel(std::string_view property) {
    namespace u = keys::upgrade;
    if (property == u::kEngine) {
        upGradeEngine();
    } else if (property == u::kTires) {
        UpGradeTires();
    } else if (property == u::kTurbo) {
        upGradeTurbo();
    } else if (property == u::kTransmission) {
        upGradeDiferansiyal();
    } else if (property == u::kSuspension) {
        upGradeSuspansiyon();
    } else if (property == u::kNos) {
        upGradeNos();
    }
}

// The tires row works through the dampers: a level takes 25 off every wheel, so three levels turn
// 4500 into 4425.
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
