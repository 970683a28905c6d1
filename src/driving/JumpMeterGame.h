#pragma once
// A jump camera before a ramp: the player car driving through its trigger volume faster than 30 km/h
// arms the drive manager's jump shot (SetJumpCameraTakePhoto); the next jump the manager pays is measured
// and, when its jump travel (metres of the jump meter) is at least the requirement, pays the prize and
// raises the level. Nine levels (the map's table) from its own first values, then it retires for good.
// Its head (pole top and sign) turns to the car between 20 and 200 m.
#include <array>
#include <string>

#include "driving/RoadsideCameraGame.h"

namespace tv {

class JumpMeterGame final : public RoadsideCameraGame {
  public:
    static constexpr float kArmAboveKmh = 30.0f;

    int firstRequiredJump = 10;
    int requiredJump = 0;
    Ref<TextMesh3D> jumpText, jumpCamera;
    int jumpLvl = 1;

    // "jumpGameLvl" and the id.
    std::string levelKey() const;

    void OnTriggerEnter(Collider& other) override;

    void Init() override;
    void JumpCameraMissionLevels();
    void UpdateJumpGame();

  private:
    void WriteSign() override;
    std::array<TextMesh3D*, 3> SignLines() const override;
    std::vector<Ref<GameObject>> GameUIManager::*ScreensList() const override;
};

}  // namespace tv
