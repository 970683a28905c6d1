#pragma once
// A speed camera by the road: the player car driving through its trigger volume is photographed by the
// drive manager (SetSpeedCameraTakePhoto), which pays the prize and raises the level when the car was at
// least as fast as the requirement. Nine levels (the map's table) from its own first values, then it
// retires for good. Its head (pole top and sign) turns to the car between 20 and 200 m.
#include <array>
#include <string>

#include "driving/RoadsideCameraGame.h"

namespace tv {

class SpeedMeterGame final : public RoadsideCameraGame {
  public:
    int firstRequiredSpeed = 80;
    int requiredSpeed = 0;
    Ref<TextMesh3D> speedText, speedCamera;
    int speedLvl = 1;

    // "speedGameLvl" and the id.
    std::string levelKey() const;

    void OnTriggerEnter(Collider& other) override;

    void Init() override;
    void SpeedCameraMissionLevels();
    void UpdateSpeedGame();

  private:
    void WriteSign() override;
    std::array<TextMesh3D*, 3> SignLines() const override;
    std::vector<Ref<GameObject>> GameUIManager::*ScreensList() const override;
};

}  // namespace tv
