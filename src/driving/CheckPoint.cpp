/*
 * Animates a gate and reports the player car's passage to the mission that owns it, while the
 * course functions decide which gate stands. Enabling a gate opens it and disabling it closes it,
 * so switching the objects on and off is enough to run the visuals. A passage goes from
 * OnTriggerEnter to the mission, which calls course::Pass to advance its counter and show the next
 * gate.
 */
#include "driving/CheckPoint.h"

#include "driving/DriftGameManager.h"
#include "driving/GameUIManager.h"
#include "driving/MissionArea.h"
#include "driving/TimeRaceGameManager.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/tween/Tweens.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {

void CheckPoint::SetManager(DriftGameManager& manager) {
    gameManager = Ref<DriftGameManager>(manager);
}

void CheckPoint::SetManager(TimeRaceGameManager& manager) {
    gameManagerTime = Ref<TimeRaceGameManager>(manager);
}

// Without a separate visual the component's own transform is opened, closed and turned instead.
Transform& CheckPoint::GateTransform() const {
    GameObject* g = gate.get();
    return g ? g->transform() : transform();
}

// The player vehicle is looked up 0.1 s late, giving it time to register; until then Update
// returns early.
void CheckPoint::Start() {
    Ref<CheckPoint> self(this);
    Invoke(
        [self] {
            if (CheckPoint* c = self.get()) c->target = VehicleRegistry::Get().playerVehicle();
        },
        kTargetDelaySeconds);
}

// Opens from zero width to 3.3 in 0.6 s, leaving Y and Z alone. Killing the old tween first keeps
// two of them from driving the same scale.
void CheckPoint::OnEnable() {
    Transform& t = GateTransform();
    TweenEngine::Get().Kill(t);
    glm::vec3 s = t.localScale();
    t.SetLocalScale({0.0f, s.y, s.z});
    DOScaleX(t, kActiveScaleX, kOpenSeconds).SetEase(Ease::OutQuart);
}

void CheckPoint::OnDisable() {
    Transform& t = GateTransform();
    TweenEngine::Get().Kill(t);
    glm::vec3 s = t.localScale();
    t.SetLocalScale({0.0f, s.y, s.z});
}

void CheckPoint::Update() {
    VehicleController* car = target.get();
    if (!car) return;
    // A gate child keeps its tilt on its own object (set when it is built); this one turns about the
    // vertical only.
    distance = MissionArea::FaceAboutVertical(transform(), car->transform().position(),
                                              gate.get() ? 0.0f : kGateTiltDeg);
}

// Other layers are ignored. If both managers are set, the drift mission alone is told.
void CheckPoint::OnTriggerEnter(Collider& other) {
    if (other.gameObject().layer() != LayerNames::kPlayerCar) return;
    if (DriftGameManager* drift = gameManager.get()) {
        drift->UpdateCheckPointSystem();
    } else if (TimeRaceGameManager* race = gameManagerTime.get()) {
        race->UpdateCheckPointSystem();
    }
}

namespace course {

namespace {
// Returns null for an index past either end, so Begin copes with an empty course and Pass with a
// counter beyond the last gate.
GameObject* At(const Objects& objects, int i) {
    if (i < 0 || i >= static_cast<int>(objects.size())) return nullptr;
    return objects[static_cast<std::size_t>(i)].get();
}
}  // namespace

// Hiding every gate before showing the first clears whichever one an abandoned run left standing.
void Begin(const Objects& checkPoints, const Objects& roadGuards) {
    MissionArea::SetAllActive(checkPoints, false);
    if (GameObject* first = At(checkPoints, 0)) first->SetActive(true);
    MissionArea::SetAllActive(roadGuards, true);
}

// With three gates, the first pass shows the second gate, the next sets passed to 2, turns the
// banners and shows the last, and the third sets it to 3, lowers the guards and returns false.
bool Pass(const Objects& checkPoints, const Objects& roadGuards, int& passed, GameUIManager* screens) {
    const int total = static_cast<int>(checkPoints.size());
    if (GameObject* gate = At(checkPoints, passed)) gate->SetActive(false);
    ++passed;
    if (passed == total - 1 && screens) screens->SetGameStartFinishLine(false);
    if (passed < total) {
        if (GameObject* next = At(checkPoints, passed)) next->SetActive(true);
        return true;
    }
    MissionArea::SetAllActive(roadGuards, false);
    return false;
}

void Hide(const Objects& checkPoints, const Objects& roadGuards) {
    MissionArea::SetAllActive(checkPoints, false);
    MissionArea::SetAllActive(roadGuards, false);
}

}  // namespace course

}  // namespace tv
