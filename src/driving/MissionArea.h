#pragma once
// The lifecycle every mission area shares (drift, time race, smash, carrier): its saved level, the start
// screen offered while the player car is inside its trigger volume, the start of a level (fade, transport
// to the start pose, the screens' buttons rewired, countdown), winning, losing, continuing, leaving, and
// retiring the area for good once its last level is won. Each mission derives from it and adds its own
// level records, set-up, per-frame rule and end conditions. Put it on the area's root object, next to its
// trigger collider; the scene composer fills the scene data below before the scene wakes.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/render/TextMesh3D.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

class Collider;
class GameUIManager;

class MissionArea : public Component {
  public:
    static constexpr double kInitDelaySeconds = 0.1;
    static constexpr float kFaceNearM = 20.0f;  // the base turns to the car between these distances
    static constexpr float kFaceFarM = 200.0f;

    // Scene data.
    std::string gameLocalIdentifierName;  // "UI Table" key of the mission's name
    std::string headerSub;
    int areaId = 1;
    Ref<GameObject> startSignAndHumans;
    Ref<GameObject> carSettingsUI;  // optional
    Ref<GameObject> statsUI;        // the mission's HUD panel
    Ref<GameObject> baseMarker;     // the sign with the level number
    Ref<GameObject> startPose;      // where the car is put when a level starts
    Ref<TextMesh3D> gameBaseLevelText;
    Ref<Collider> areaTrigger;  // the start volume (on this object)
    Ref<AudioSource> audioSource;
    AudioClipPtr checkPointClip;
    ui::Color orange{1.0f, 0.6f, 0.1f, 1.0f};

    // State.
    int maxLevel = 0;
    int currentLevel = 0;
    float distance = 0.0f;
    Ref<VehicleController> target;

    // What the mission is: "drift", "timeRace", "smash", "carrier"; the saved-level key's suffix; the
    // reward code of its nitro retry; its level count and a level's prize.
    virtual const char* gameKind() const = 0;
    virtual const char* levelKeySuffix() const = 0;
    virtual int nitroRewardCode() const = 0;
    virtual int levelCount() const = 0;
    virtual int levelReward(int level) const = 0;

    // The start operation (StartDriftGame, StartTimeRaceGame, ...): the current level.
    virtual void StartGame() = 0;
    // The per-frame rule, once a level has been started.
    virtual void GameControls() {}
    virtual void GameContinue();
    virtual void GameLeave();
    virtual void GameBaseActive();
    virtual void GameBaseDeactive();

    void Init();
    bool isGameActive() const { return gameActive_; }
    // The saved-level key: the area id in decimal and the suffix ("1DriftGameLevel").
    std::string levelKey() const;
    // The console's name of the area: kind and id ("drift1").
    std::string areaName() const;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // "{0:00}:{1:00}:{2:00}" of t + 1 s: minutes, seconds, hundredths.
    static std::string TimerText(float secondsLeft);
    // Turns t about the vertical (keeping tiltXDeg about its sideways axis) to face target while that is
    // between kFaceNearM and kFaceFarM away, as the bases and gates do; returns the distance.
    static float FaceAboutVertical(Transform& t, glm::vec3 target, float tiltXDeg = 0.0f);
    // Bar colour: red below 30 %, orange below 60 %, green from there.
    static ui::Color BandColor(float percent, ui::Color orange);
    // Shows or hides every object of a list (checkpoints, road guards).
    static void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool active);

  protected:
    // Shared start steps for the missions' start operations (their Parts give the order).
    void FadeAndTransport(float fadeSeconds);
    void RewireButtons();
    void RegisterRetryReward();  // the ad service's slot: the nitro retry restarts this area
    void RegisterRetryReward(int rewardCode);
    void SetGameActive() { gameActive_ = true; }
    // The shared part of winning: the finished screen with the prize, the level advanced and saved, the
    // base's number.
    void WinLevel();
    void LoseLevel();   // the failed screen with the nitro offer
    void RetireArea();  // the whole area object off for good
    GameUIManager* Screens() const;
    void SetBaseLevelText();  // currentLevel + 1 on the base
    // The player car: the one taken in Init, else the registered one.
    VehicleController* Car() const;
    // While a level runs: the car-settings panel away, the HUD panel and the start props shown.
    void ShowPlayingProps();
    void PlayCheckPointClip();

  private:
    bool gameActive_ = false;
    bool initDone_ = false;
    // This area opened the start screen and the car has not started or left since: only then may the
    // car leaving the volume close it (another area's screen, or a running level, is not ours to close).
    bool ownsStartScreen_ = false;
    // The car was already inside when the scene started, before Init: offered once Init has run.
    bool enteredBeforeInit_ = false;
    void OfferStartScreen();
};

}  // namespace tv
