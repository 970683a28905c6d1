#pragma once
// One gate of a drift or time-race course. Inactive at rest; the course activates one at a time. The
// gate's visual (a child object, turned so that its local +Z is up) opens across the road on activation
// and turns to face the car when it is near; the trigger box stays on this object at its full size, so
// the car is caught from the moment the gate shows. Driving through the active gate tells the mission
// that owns it.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

class DriftGameManager;
class TimeRaceGameManager;
class GameUIManager;

class CheckPoint : public Component {
  public:
    static constexpr float kActiveScaleX = 3.3f;
    static constexpr float kOpenSeconds = 0.6f;
    static constexpr float kGateTiltDeg = -90.0f;
    static constexpr double kTargetDelaySeconds = 0.1;

    Ref<DriftGameManager> gameManager;
    Ref<TimeRaceGameManager> gameManagerTime;
    Ref<VehicleController> target;
    float distance = 0.0f;
    Ref<GameObject> gate;  // the visual that opens; none: this object itself

    void SetManager(DriftGameManager& manager);
    void SetManager(TimeRaceGameManager& manager);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    Transform& GateTransform() const;
};

// A level's course as both course missions keep it: gates in driving order, one shown at a time, and
// the road guards (with the banners) shown while it runs.
namespace course {
using Objects = std::vector<Ref<GameObject>>;
// Afresh from the first gate, the guards up.
void Begin(const Objects& checkPoints, const Objects& roadGuards);
// The active gate passed: hidden and counted; the banners turn to the finish before the last gate; the
// next gate shown, or the guards taken down after the last. True while gates remain.
bool Pass(const Objects& checkPoints, const Objects& roadGuards, int& passed, GameUIManager* screens);
void Hide(const Objects& checkPoints, const Objects& roadGuards);
}  // namespace course

}  // namespace tv
