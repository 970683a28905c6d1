#pragma once
// A driving scene with the mission screens and hand-built course areas: a drift or time-race area with
// its start volume, base, start pose and HUD labels, and levels of plain trigger gates. The car is moved
// into volumes and gates by teleport; nothing needs real driving.
#include <string>
#include <vector>

#include "DriveFixture.h"
#include "core/SavedKeys.h"
#include "driving/CheckPoint.h"
#include "driving/DriftGameManager.h"
#include "driving/GameUIManager.h"
#include "driving/GameUIScreens.h"
#include "driving/TimeRaceGameManager.h"

namespace tv::test {

class MissionFixture : public DriveFixture {
  protected:
    static constexpr double kCountdownSeconds = 8.5;  // from the start press to "GO!" and a little more

    void SetUp() override {
        car_ = &PlayerCar({0, 0, 0});
        drive_ = &Manager();
        GameObject& host = GameObject::Create("GameUIManager");
        host.AddComponent<AudioSource>().playOnAwake = false;
        screens_ = &host.AddComponent<GameUIManager>();
        ui::Canvas& canvas = ui::CreateCanvas("GameUICanvas", kGameUICanvasOrder);
        ui::Canvas& fade = ui::CreateCanvas("GameUIFadeCanvas", kGameUIFadeCanvasOrder);
        GameUIRefs refs;
        BuildGameUIScreens(canvas, fade, *screens_, refs);
        screens_->Wire(refs);
    }

    // The area object with the shared scene data and its (empty, hidden) HUD panel `hud_`, which Hud fills;
    // `at` is its base, the start pose lies 60 m behind.
    template <class Manager>
    Manager& BareArea(const std::string& name, int id, glm::vec3 at, const std::string& headerKey) {
        GameObject& root = GameObject::Create(name);
        root.transform().SetPosition(at);
        auto& trigger = root.AddComponent<SphereCollider>();
        trigger.isTrigger = true;
        trigger.radius = 8.0f;
        Manager& m = root.AddComponent<Manager>();
        m.areaId = id;
        m.gameLocalIdentifierName = headerKey;
        m.headerSub = "Town";
        m.areaTrigger = Ref<Collider>(static_cast<Collider&>(trigger));
        GameObject& base = GameObject::Create("baseMarker", &root.transform());
        m.baseMarker = Ref<GameObject>(base);
        m.gameBaseLevelText = Ref<TextMesh3D>(base.AddComponent<TextMesh3D>());
        GameObject& start = GameObject::Create("startPose", &root.transform());
        start.transform().SetPosition(at + glm::vec3(0, 0, -60));
        m.startPose = Ref<GameObject>(start);
        GameObject& props = GameObject::Create("startSignAndHumans", &root.transform());
        props.SetActive(false);
        m.startSignAndHumans = Ref<GameObject>(props);
        hud_ = &GameObject::Create(name + "StatsUI");
        hud_->SetActive(false);
        m.statsUI = Ref<GameObject>(*hud_);
        return m;
    }
    // A part of the last area's HUD panel.
    template <class T>
    Ref<T> Hud(const std::string& name) {
        GameObject& g = GameObject::Create(name, &hud_->transform());
        return Ref<T>(g.AddComponent<T>());
    }

    // A course area with its HUD labels.
    template <class Manager>
    Manager& Area(const std::string& name, int id, glm::vec3 at) {
        Manager& m = BareArea<Manager>(name, id, at, "driftGameName");
        m.checkPointStatsText = Hud<ui::Label>("checkPointStatsText");
        if constexpr (std::is_same_v<Manager, DriftGameManager>) {
            m.currentDriftStatsText = Hud<ui::Label>("currentDriftStatsText");
            m.driftPercentText = Hud<ui::Label>("driftPercentText");
            m.requiredDriftStatsText = Hud<ui::Label>("requiredDriftStatsText");
            m.driftValueSliderFill = Hud<ui::Image>("driftValueSliderFill");
            m.driftStatsSlider = Hud<ui::Slider>("driftStatsSlider");
        } else {
            m.currentTimeRaceStatsText = Hud<ui::Label>("currentTimeRaceStatsText");
        }
        return m;
    }

    // A level's course: `gates` trigger gates 40 m apart along +X from `from`, and one road guard.
    struct Course {
        std::vector<Ref<GameObject>> checkPoints, roadGuards;
    };
    Course MakeCourse(GameObject& area, int gates, glm::vec3 from) {
        Course c;
        for (int i = 0; i < gates; ++i) {
            GameObject& cp = GameObject::Create("checkPoint" + std::to_string(i + 1), &area.transform());
            cp.transform().SetPosition(from + glm::vec3(40.0f * static_cast<float>(i), 0, 0));
            auto& box = cp.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = {6, 6, 6};
            cp.AddComponent<CheckPoint>();
            cp.SetActive(false);
            c.checkPoints.emplace_back(cp);
        }
        GameObject& guard = GameObject::Create("roadGuard", &area.transform());
        guard.transform().SetPosition(from + glm::vec3(0, 0, 30));
        guard.SetActive(false);
        c.roadGuards.emplace_back(guard);
        return c;
    }

    DriftGameManager& DriftArea(const std::string& name, int id, glm::vec3 at, std::vector<int> gatesPerLevel,
                                int requiredDrift = 100) {
        DriftGameManager& m = Area<DriftGameManager>(name, id, at);
        int n = 0;
        for (int gates : gatesPerLevel) {
            Course c = MakeCourse(m.gameObject(), gates, at + glm::vec3(-200, 0, 100.0f + 20.0f * n));
            m.DriftLevelsData.push_back({requiredDrift, 1000 * (n + 1), c.checkPoints, c.roadGuards});
            ++n;
        }
        return m;
    }

    TimeRaceGameManager& TimeRaceArea(const std::string& name, int id, glm::vec3 at,
                                      std::vector<int> gatesPerLevel, int seconds = 60) {
        TimeRaceGameManager& m = Area<TimeRaceGameManager>(name, id, at);
        int n = 0;
        for (int gates : gatesPerLevel) {
            Course c = MakeCourse(m.gameObject(), gates, at + glm::vec3(-200, 0, 100.0f + 20.0f * n));
            m.timeRaceLevelsData.push_back({seconds, 500 * (n + 1), c.checkPoints, c.roadGuards});
            ++n;
        }
        return m;
    }

    // Puts the car at a place and lets physics report what it touches.
    void TeleportTo(glm::vec3 p) {
        VehicleRegistry::Get().TransportPlayer(p + glm::vec3(0, 0.6f, 0), glm::quat(1, 0, 0, 0));
        Frames(4);
    }
    void Away() { TeleportTo({0, 0, -400}); }
    void PassGate(const Ref<GameObject>& gate) {
        ASSERT_TRUE(gate && gate->activeSelf()) << "the gate is not the active one";
        TeleportTo(gate->transform().position());
        Away();
    }
    // Drives in, presses start and waits for "GO!".
    void EnterAndStart(MissionArea& area) {
        TeleportTo(area.transform().position());
        ASSERT_TRUE(screens_->isGameScreenActive);
        Press(screens_->GameStartButton);
        Seconds(kCountdownSeconds);
    }
    static void Press(const Ref<ui::Button>& b) {
        ASSERT_TRUE(b);
        b->onClick.Invoke();
    }
    std::string BaseText(MissionArea& a) { return a.gameBaseLevelText ? a.gameBaseLevelText->text() : ""; }

    VehicleController* car_ = nullptr;
    CarGameManager* drive_ = nullptr;
    GameUIManager* screens_ = nullptr;
    GameObject* hud_ = nullptr;
};

}  // namespace tv::test
