#pragma once
// The game's facts about one car, on the car's root next to its VehicleController: name (the prefix of
// every saved key of the car), price and currency, ownership, number plate, engine-sound set-ups and the
// three 0-to-100 scores the upgrades raise. Scores and ownership are re-read from the store every time
// the car becomes active, so a purchase or upgrade made meanwhile shows at once.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace tv {

class TextMesh3D;
class VehicleController;

// The scene-data values of a car's stats, for whoever assembles a car.
struct CarStatsValues {
    std::string carName;
    float speed = 50.0f;
    float handling = 50.0f;
    float offroad = 20.0f;
    int price = 0;
    bool isDiamondBuy = false;
};

class CarStats : public Component {
  public:
    static constexpr float kMaxScore = 100.0f;
    static constexpr const char* kDefaultPlate = "VELK";

    float _Speed = 50.0f;
    float _Handling = 50.0f;
    float _Offroad = 20.0f;
    int _carPrice = 0;
    Ref<GameObject> AdvancedEngineAudio;
    Ref<GameObject> AdvancedInteriorAudio;
    Ref<TextMesh3D> numberPlate;
    std::vector<Ref<TextMesh3D>> extraNumberPlates;  // a rear plate shows the same text
    std::string carName;
    bool isCarOpen = false;
    bool isDiamondBuy = false;
    Ref<VehicleController> carController;

    void Apply(const CarStatsValues& values);

    void Start() override;
    void OnEnable() override;

    void InitStats();
    int GetCarPrice() const { return _carPrice; }
    float GetSpeedScore() const { return _Speed; }
    float GetHandlingScore() const { return _Handling; }
    float GetOffroadScore() const { return _Offroad; }
    void AddSpeedScore(float value);
    void AddHandlingScore(float value);
    void AddOffroadScore(float value);
    void OpenInteriorCarAudio(bool value);

  private:
    void ShowPlate(const std::string& text);
};

}  // namespace tv
