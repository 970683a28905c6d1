/*
 * Keeps one car's scores, plate and ownership in step with the preference store, under keys made
 * from carName. Apply sets the starting values, InitStats swaps in saved scores or saves the
 * starting ones, and the score methods add to the result and save at once. carName must therefore
 * be set before InitStats runs.
 */
#include "core/CarStats.h"

#include <algorithm>

#include "core/SavedKeys.h"
#include "platform/render/TextMesh3D.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {
namespace {

// Raises a score, capped at 100, and saves it even when it was already full.
void AddScore(float& score, float value, const std::string& key) {
    if (score < CarStats::kMaxScore) score += value;
    // 98 raised by 5 gives 103 and is stored as 100.
    score = std::min(score, CarStats::kMaxScore);
    Prefs().SetFloat(key, score);
}

}  // namespace

void CarStats::Apply(const CarStatsValues& v) {
    carName = v.carName;
    _Speed = v.speed;
    _Handling = v.handling;
    _Offroad = v.offroad;
    _carPrice = v.price;
    isDiamondBuy = v.isDiamondBuy;
}

void CarStats::Start() {
    carController = gameObject().GetComponentInParent<VehicleController>(true);
    InitStats();
}

void CarStats::OnEnable() {
    InitStats();
}

void CarStats::InitStats() {
    PreferenceStore& prefs = Prefs();
    const std::string speedKey = keys::CarSpeed(carName);
    // The speed key alone decides for the three scores, which are first written together; from
    // then on the saved values win over those from Apply.
    if (prefs.HasKey(speedKey)) {
        _Speed = prefs.GetFloat(speedKey);
        _Handling = prefs.GetFloat(keys::CarHandling(carName));
        _Offroad = prefs.GetFloat(keys::CarOffroad(carName));
    } else {
        prefs.SetFloat(speedKey, _Speed);
        prefs.SetFloat(keys::CarHandling(carName), _Handling);
        prefs.SetFloat(keys::CarOffroad(carName), _Offroad);
    }
    const std::string plateKey = keys::CarNumberPlate(carName);
    // The default plate is shown but not saved.
    ShowPlate(prefs.HasKey(plateKey) ? prefs.GetString(plateKey) : std::string(kDefaultPlate));
    // Ownership is the key's presence; its value is not read here.
    isCarOpen = prefs.HasKey(keys::CarOpen(carName));
}

void CarStats::ShowPlate(const std::string& text) {
    if (TextMesh3D* plate = numberPlate.get()) plate->SetText(text);
    for (const Ref<TextMesh3D>& extra : extraNumberPlates) {
        if (TextMesh3D* plate = extra.get()) plate->SetText(text);
    }
}

void CarStats::AddSpeedScore(float value) {
    AddScore(_Speed, value, keys::CarSpeed(carName));
}
void CarStats::AddHandlingScore(float value) {
    AddScore(_Handling, value, keys::CarHandling(carName));
}
void CarStats::AddOffroadScore(float value) {
    AddScore(_Offroad, value, keys::CarOffroad(carName));
}

void CarStats::OpenInteriorCarAudio(bool value) {
    // The two sound set-ups are switched as opposites; a missing one is skipped.
    if (GameObject* g = AdvancedEngineAudio.get()) g->SetActive(!value);
    if (GameObject* g = AdvancedInteriorAudio.get()) g->SetActive(value);
}

}  // namespace tv
