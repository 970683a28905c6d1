#pragma once
// What a speed camera and a jump camera share: the prize and sign, the drive manager and the player car
// taken at Init (0.1 s after start), the head turning to the car, the sign lines drawn only where they can
// be read, and the shot's entry checks. Each kind adds its requirement, level and sign text.
#include <array>
#include <optional>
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
class GameUIManager;

class RoadsideCameraGame : public Component {
  public:
    static constexpr double kInitDelaySeconds = 0.1;

    int firstRewardAmount = 1000;
    int rewardAmount = 0;
    Ref<AudioSource> audioSource;
    Ref<TextMesh3D> rewardText;
    AudioClipPtr cameraShootClip;
    Ref<CarGameManager> gameManager;
    int gameID = 1;
    Ref<VehicleController> target;
    float distance = 0.0f;
    // Scene data of ours: the level table, an extra step per level, and the part that turns to the car.
    std::vector<CameraLevelStep> levels;
    int levelStep = 0;
    Ref<GameObject> head;

    void Start() override;
    void Update() override;

    // Takes the player car and the drive manager, writes the sign and lists the camera on the mission
    // screens; each kind reads its level first.
    virtual void Init();

  protected:
    // The level's values from the saved level, or none (and the camera deactivated) once retired.
    std::optional<CameraLevelValues> LevelValues(int level, int firstRequired);
    // The drive manager when a shot may start (initialised, the player car's body, no shot armed or
    // running, the car faster than aboveKmh when given), with the shutter played; else null.
    CarGameManager* ShotAllowed(const Collider& other, std::optional<float> aboveKmh = std::nullopt);

    virtual void WriteSign() = 0;
    virtual std::array<TextMesh3D*, 3> SignLines() const = 0;
    virtual std::vector<Ref<GameObject>> GameUIManager::*ScreensList() const = 0;

  private:
    bool initDone_ = false;
};

}  // namespace tv
