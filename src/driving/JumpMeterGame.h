#pragma once
// A jump camera before a ramp: the player car driving through its trigger volume faster than 30 km/h
// arms the drive manager's jump shot (SetJumpCameraTakePhoto); the next jump the manager pays is measured
// and, when its jump travel (metres of the jump meter) is at least the requirement, pays the prize and
// raises the level. Nine levels (the map's table) from its own first values, then it retires for good.
// Its head (pole top and sign) turns to the car between 20 and 200 m.
#include <string>
#include <vector>

#include "driving/CameraLevels.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/render/TextMesh3D.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

class CarGameManager;

class JumpMeterGame final : public Component {
  public:
    static constexpr double kInitDelaySeconds = 0.1;
    static constexpr float kArmAboveKmh = 30.0f;

    int firstRewardAmount = 1000;
    int firstRequiredJump = 10;
    int rewardAmount = 0;
    int requiredJump = 0;
    Ref<AudioSource> audioSource;
    Ref<TextMesh3D> jumpText, rewardText, jumpCamera;
    AudioClipPtr cameraShootClip;
    Ref<CarGameManager> gameManager;
    int gameID = 1;
    int jumpLvl = 1;
    Ref<VehicleController> target;
    float distance = 0.0f;
    // Scene data of ours: the level table, an extra step per level, and the part that turns to the car.
    std::vector<CameraLevelStep> levels;
    int levelStep = 0;
    Ref<GameObject> head;

    // "jumpGameLvl" and the id.
    std::string levelKey() const;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    void Init();
    void JumpCameraMissionLevels();
    void UpdateJumpGame();

  private:
    void WriteSign();
    bool initDone_ = false;
};

}  // namespace tv
