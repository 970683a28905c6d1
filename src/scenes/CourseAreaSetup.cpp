// The drift and time-race areas of a driving map: each area's object with its start volume, base marker,
// start pose and props, the courses of its levels (gates, road guards, start and finish banners), its HUD
// panel and its level records.
#include <algorithm>
#include <string>
#include <vector>

#include "content/MissionProps.h"
#include "driving/CheckPoint.h"
#include "driving/DriftGameManager.h"
#include "driving/MissionHud.h"
#include "driving/TimeRaceGameManager.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/localization/Localization.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Ui.h"
#include "scenes/MissionSetup.h"

namespace tv::scenes {
namespace {

namespace st = ui::style;
namespace hud = mission_hud;

constexpr float kGateHeightM = 7.0f;  // the trigger's height: a car in the air still counts
constexpr float kGateDepthM = 5.0f;   // deep enough that no physics step jumps it at top speed
constexpr ui::Color kDriftAccent{0.0f, 1.0f, 1.0f, 1.0f};
constexpr ui::Color kTimeRaceAccent{1.0f, 0.85f, 0.1f, 1.0f};

glm::quat YawOf(const content::MapPose& pose) {
    return QuatFromEuler({0.0f, pose.yawDeg, 0.0f});
}

GameObject& Placed(const std::string& name, Transform& parent, const content::MapPose& pose) {
    GameObject& g = GameObject::Create(name, &parent);
    g.transform().SetPositionAndRotation(pose.position, YawOf(pose));
    return g;
}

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

// The parts every area shares: its object with the start volume, base, start pose, props and sound.
GameObject& AreaRoot(const content::MissionArea& area, const std::string& name) {
    GameObject& root = GameObject::Create(name);
    root.transform().SetPositionAndRotation(area.base.position, YawOf(area.base));
    return root;
}

template <class Manager>
void WireShared(Manager& m, GameObject& root, const content::MissionArea& area,
                const MissionSceneRefs& refs) {
    m.gameLocalIdentifierName = area.headerKey;
    m.headerSub = area.headerSub;
    m.areaId = area.id;
    m.carSettingsUI = refs.carSettingsUI;

    auto& trigger = root.AddComponent<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = std::max(1.0f, area.radiusM);
    m.areaTrigger = Ref<Collider>(static_cast<Collider&>(trigger));

    GameObject& base = GameObject::Create("baseMarker", &root.transform());
    m.gameBaseLevelText = Ref<TextMesh3D>(content::BuildBaseMarker(base, area.kind));
    m.baseMarker = Ref<GameObject>(base);

    GameObject& start = GameObject::Create("startPose", &root.transform());
    start.transform().SetPositionAndRotation(area.start.position, YawOf(area.start));
    m.startPose = Ref<GameObject>(start);

    GameObject& props = GameObject::Create("startSignAndHumans", &root.transform());
    props.transform().SetPositionAndRotation(area.start.position, YawOf(area.start));
    content::BuildStartProps(props, area.kind);
    props.SetActive(false);
    m.startSignAndHumans = Ref<GameObject>(props);

    auto& audio = root.AddComponent<AudioSource>();
    audio.playOnAwake = false;
    m.audioSource = Ref<AudioSource>(audio);
    m.checkPointClip = SoundLibrary::Get().Clip("checkpoint");
}

// The area's own holder under the HUD's safe area, so that two areas' panels keep distinct paths.
ui::RectTransform& HudHolder(const MissionSceneRefs& refs, const std::string& areaName) {
    ui::RectTransform& holder = ui::CreateRect(refs.hudSafe->transform(), areaName);
    holder.SetAnchorPreset(ui::AnchorPreset::StretchAll);
    holder.Stretch();
    return holder;
}

void DriftHud(DriftGameManager& m, const MissionSceneRefs& refs, const std::string& areaName) {
    if (!refs.hudSafe) return;
    ui::RectTransform& holder = HudHolder(refs, areaName);
    ui::Image& panel = hud::Panel(holder, "driftStatsUI", 262.0f, kDriftAccent);
    Transform& p = panel.transform();
    hud::Title(p, "driftTitle", Loc().Get("driftGameName"), kDriftAccent, IconShape::Drift);
    m.currentDriftStatsText =
        Ref<ui::Label>(hud::Value(p, "currentDriftStatsText", "0", {0.0f, 80.0f}, {170.0f, 60.0f},
                                  st::kFontTitle, true, ui::TextAlign::Right));
    ui::Label& slash =
        hud::Value(p, "driftSlash", "/", {176.0f, 88.0f}, {24.0f, 48.0f}, st::kFontBody, false);
    slash.color = st::kTextSecondary;
    ui::Label& required =
        hud::Value(p, "requiredDriftStatsText", "0", {202.0f, 88.0f}, {130.0f, 48.0f}, st::kFontBody, false);
    required.color = st::kTextSecondary;
    m.requiredDriftStatsText = Ref<ui::Label>(required);
    m.driftPercentText = Ref<ui::Label>(hud::Value(p, "driftPercentText", "%0", {326.0f, 88.0f},
                                                   {hud::kInnerWidth - 326.0f, 48.0f}, st::kFontBody, true,
                                                   ui::TextAlign::Right));
    hud::Bar bar = hud::ProgressBar(p, "driftStatsSlider", "driftValueSliderFill", 150.0f);
    m.driftStatsSlider = Ref<ui::Slider>(bar.slider);
    m.driftValueSliderFill = Ref<ui::Image>(bar.fill);
    m.checkPointStatsText = Ref<ui::Label>(hud::CheckpointCounter(p, "checkPointStatsText", 200.0f));
    m.statsUI = Ref<GameObject>(panel.gameObject());
}

void TimeRaceHud(TimeRaceGameManager& m, const MissionSceneRefs& refs, const std::string& areaName) {
    if (!refs.hudSafe) return;
    ui::RectTransform& holder = HudHolder(refs, areaName);
    ui::Image& panel = hud::Panel(holder, "timeRaceStatsUI", 228.0f, kTimeRaceAccent);
    Transform& p = panel.transform();
    hud::Title(p, "timeRaceTitle", Loc().Get("timeRaceGameName"), kTimeRaceAccent, IconShape::Flag);
    m.currentTimeRaceStatsText = Ref<ui::Label>(hud::TimerLabel(p, "currentTimeRaceStatsText", 76.0f));
    m.checkPointStatsText = Ref<ui::Label>(hud::CheckpointCounter(p, "checkPointStatsText", 166.0f));
    m.statsUI = Ref<GameObject>(panel.gameObject());
}

// The levels both the map and the records have; a mismatch is logged (the loader's check names it too).
std::size_t LevelCount(const content::MissionArea& area, const std::vector<content::MissionLevelRecord>& recs,
                       const std::string& name) {
    if (recs.size() != area.courses.size())
        Log::Error("{}: the map has {} courses and the level records {} levels; only {} are played", name,
                   area.courses.size(), recs.size(), std::min(recs.size(), area.courses.size()));
    return std::min(recs.size(), area.courses.size());
}

// One area of a course mission: its object and shared parts, a course per level with its record, its HUD.
template <class Manager, class FillLevel, class BuildHud>
void AddArea(const content::MissionArea& area, const std::vector<content::MissionLevelRecord>& levels,
             const MissionSceneRefs& refs, std::vector<typename Manager::GameArea> Manager::*levelList,
             FillLevel fillLevel, BuildHud buildHud) {
    std::string name = content::MissionKindName(area.kind) + std::to_string(area.id);
    GameObject& root = AreaRoot(area, name);
    Manager& m = root.AddComponent<Manager>();
    WireShared(m, root, area, refs);
    std::vector<content::MissionLevelRecord> recs = content::LevelsOf(levels, area.kind, area.id);
    std::size_t count = LevelCount(area, recs, name);
    for (std::size_t i = 0; i < count; ++i) {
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
