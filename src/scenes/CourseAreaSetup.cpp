// The drift and time-race areas of a driving map: each area's object with its start volume, base marker,
// start pose and props, the courses of its levels (gates, road guards, start and finish banners), its HUD
// panel and its level records.
#include <string>
#include <vector>

#include "content/MissionProps.h"
#include "driving/CheckPoint.h"
#include "driving/DriftGameManager.h"
#include "driving/MissionHud.h"
#include "driving/TimeRaceGameManager.h"
#include "platform/engine/Transform.h"
#include "platform/localization/Localization.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Ui.h"
#include "scenes/MissionAreaSetup.h"

namespace tv::scenes {
namespace {

namespace st = ui::style;
namespace hud = mission_hud;

constexpr float kGateHeightM = 7.0f;  // the trigger's height: a car in the air still counts
constexpr float kGateDepthM = 5.0f;   // deep enough that no physics step jumps it at top speed
constexpr ui::Color kDriftAccent{0.0f, 1.0f, 1.0f, 1.0f};
constexpr ui::Color kTimeRaceAccent{1.0f, 0.85f, 0.1f, 1.0f};

// A gate of the course: the trigger and the checkpoint on the object, the visual on a child that opens.
GameObject& Checkpoint(Transform& parent, const std::string& name, const content::MapPose& pose,
                       float widthM) {
    GameObject& cp = Placed(name, parent, pose);
    auto& box = cp.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {widthM, kGateHeightM, kGateDepthM};
    box.center = {0.0f, kGateHeightM * 0.5f, 0.0f};
    GameObject& gate = GameObject::Create("gate", &cp.transform());
    gate.transform().SetLocalEulerAngles({CheckPoint::kGateTiltDeg, 0.0f, 0.0f});
    gate.transform().SetLocalScale({0.0f, 1.0f, 1.0f});
    content::BuildCheckpointVisual(gate, widthM);
    CheckPoint& c = cp.AddComponent<CheckPoint>();
    c.gate = Ref<GameObject>(gate);
    cp.SetActive(false);
    return cp;
}

// What a level's course needs in the world; the banners go with the guards (shown while it runs).
struct BuiltCourse {
    std::vector<Ref<GameObject>> checkPoints;
    std::vector<Ref<GameObject>> roadGuards;
};

BuiltCourse BuildCourse(Transform& areaRoot, int levelNumber, const content::MissionCourse& course,
                        const MissionSceneRefs& refs) {
    BuiltCourse out;
    GameObject& levelRoot = GameObject::Create("level" + std::to_string(levelNumber), &areaRoot);
    Transform& lr = levelRoot.transform();
    for (std::size_t i = 0; i < course.checkpoints.size(); ++i) {
        GameObject& cp = Checkpoint(lr, "checkPoint" + std::to_string(i + 1), course.checkpoints[i],
                                    course.checkpointWidthM);
        out.checkPoints.emplace_back(cp);
    }
    for (std::size_t i = 0; i < course.roadGuards.size(); ++i) {
        const content::MapGuard& guard = course.roadGuards[i];
        GameObject& g = Placed("roadGuard" + std::to_string(i + 1), lr, guard.pose);
        content::BuildRoadGuard(g, guard.lengthM);
        g.SetActive(false);
        out.roadGuards.emplace_back(g);
    }
    if (!course.checkpoints.empty()) {
        // The start line over the first gate and the finish line over the last; one banner serves both on
        // a course of one gate (its texture switches with the others).
        auto banner = [&](const std::string& name, const content::MapPose& pose) {
            GameObject& b = Placed(name, lr, pose);
            content::BuildStartFinishBanner(b, course.checkpointWidthM + 2.0f, refs.startFinishLine);
            b.SetActive(false);
            out.roadGuards.emplace_back(b);
        };
        banner("startLine", course.checkpoints.front());
        if (course.checkpoints.size() > 1) banner("finishLine", course.checkpoints.back());
    }
    return out;
}

void DriftHud(DriftGameManager& m, const MissionSceneRefs& refs, const std::string& areaName) {
    ui::RectTransform* holder = HudHolder(refs, areaName);
    if (!holder) return;
    ui::Image& panel = hud::Panel(*holder, "driftStatsUI", 262.0f, kDriftAccent);
    Transform& p = panel.transform();
    hud::Title(p, "driftTitle", Loc().Get("driftGameName"), kDriftAccent, IconShape::Drift);
    hud::Row row = hud::ProgressRow(
        p, {"currentDriftStatsText", "driftSlash", "requiredDriftStatsText", "driftPercentText"}, 80.0f,
        170.0f, 130.0f);
    m.currentDriftStatsText = Ref<ui::Label>(*row.value);
    m.requiredDriftStatsText = Ref<ui::Label>(*row.required);
    m.driftPercentText = Ref<ui::Label>(*row.percent);
    hud::Bar bar = hud::ProgressBar(p, "driftStatsSlider", "driftValueSliderFill", 150.0f);
    m.driftStatsSlider = Ref<ui::Slider>(bar.slider);
    m.driftValueSliderFill = Ref<ui::Image>(bar.fill);
    m.checkPointStatsText = Ref<ui::Label>(hud::CheckpointCounter(p, "checkPointStatsText", 200.0f));
    m.statsUI = Ref<GameObject>(panel.gameObject());
}

void TimeRaceHud(TimeRaceGameManager& m, const MissionSceneRefs& refs, const std::string& areaName) {
    ui::RectTransform* holder = HudHolder(refs, areaName);
    if (!holder) return;
    ui::Image& panel = hud::Panel(*holder, "timeRaceStatsUI", 228.0f, kTimeRaceAccent);
    Transform& p = panel.transform();
    hud::Title(p, "timeRaceTitle", Loc().Get("timeRaceGameName"), kTimeRaceAccent, IconShape::Flag);
    m.currentTimeRaceStatsText = Ref<ui::Label>(hud::TimerLabel(p, "currentTimeRaceStatsText", 76.0f));
    m.checkPointStatsText = Ref<ui::Label>(hud::CheckpointCounter(p, "checkPointStatsText", 166.0f));
    m.statsUI = Ref<GameObject>(panel.gameObject());
}

// One area of a course mission: its object and shared parts, a course per level with its record, its HUD.
template <class Manager, class FillLevel, class BuildHud>
void AddArea(const content::MissionArea& area, const std::vector<content::MissionLevelRecord>& levels,
             const MissionSceneRefs& refs, std::vector<typename Manager::GameArea> Manager::*levelList,
             FillLevel fillLevel, BuildHud buildHud) {
    GameObject& root = AreaObject(area);
    // Turned to the base's heading: a course's props and base marker face the way its map placed them.
    root.transform().SetRotation(YawOf(area.base));
    std::string name = root.name();
    Manager& m = root.AddComponent<Manager>();
    WireShared(m, root, area, refs);
    std::vector<content::MissionLevelRecord> recs = PlayedLevels(area, levels, name);
    for (std::size_t i = 0; i < recs.size(); ++i) {
        BuiltCourse course = BuildCourse(root.transform(), static_cast<int>(i + 1), area.courses[i], refs);
        typename Manager::GameArea level;
        level.gameRewardValue = recs[i].reward;
        level.checkPoints = std::move(course.checkPoints);
        level.roadGuards = std::move(course.roadGuards);
        fillLevel(level, recs[i]);
        (m.*levelList).push_back(std::move(level));
    }
    buildHud(m, refs, name);
}

}  // namespace

void AddCourseAreas(const content::MapData& map, const std::vector<content::MissionLevelRecord>& levels,
                    const MissionSceneRefs& refs) {
    for (const content::MissionArea& area : map.missionAreas) {
        if (area.kind == content::MissionKind::Drift) {
            AddArea<DriftGameManager>(
                area, levels, refs, &DriftGameManager::DriftLevelsData,
                [](DriftGameManager::GameArea& l, const content::MissionLevelRecord& r) {
                    l.requiredDriftValue = r.driftM;
                },
                DriftHud);
        } else if (area.kind == content::MissionKind::TimeRace) {
            AddArea<TimeRaceGameManager>(
                area, levels, refs, &TimeRaceGameManager::timeRaceLevelsData,
                [](TimeRaceGameManager::GameArea& l, const content::MissionLevelRecord& r) {
                    l.timeRaceLeft = r.timeS;
                },
                TimeRaceHud);
        }
    }
}

}  // namespace tv::scenes
