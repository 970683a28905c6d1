#pragma once
// A speed camera by the road: the player car driving through its trigger volume is photographed by the
// drive manager (SetSpeedCameraTakePhoto), which pays the prize and raises the level when the car was at
// least as fast as the requirement. Nine levels (the map's table) from its own first values, then it
// retires for good. Its head (pole top and sign) turns to the car between 20 and 200 m.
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

class SpeedMeterGame final : public Component {
  public:
    static constexpr double kInitDelaySeconds = 0.1;

    int firstRewardAmount = 1000;
    int firstRequiredSpeed = 80;
    int rewardAmount = 0;
    int requiredSpeed = 0;
    Ref<AudioSource> audioSource;
    Ref<TextMesh3D> speedText, rewardText, speedCamera;
    AudioClipPtr cameraShootClip;
    Ref<CarGameManager> gameManager;
    int gameID = 1;
    int speedLvl = 1;
    Ref<VehicleController> target;
    float distance = 0.0f;
    // Scene data of ours: the level table, an extra step per level, and the part that turns to the car.
    std::vector<CameraLevelStep> levels;
    int levelStep = 0;
    Ref<GameObject> head;

    // "speedGameLvl" and the id.
    std::string levelKey() const;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    void Init();
    void SpeedCameraMissionLevels();
    void UpdateSpeedGame();

  private:
    void WriteSign();
    bool initDone_ = false;
};

}  // namespace tv
