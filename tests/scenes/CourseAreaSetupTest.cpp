/*
 * Builds course areas for the drift and time-race missions from map data and level records, then
 * checks what came out. The fixture holds a small map with one area of each kind and matching
 * records. Each test hands these, or the shipped data, to scenes::AddCourseAreas and looks up the
 * resulting managers by object name, then reads their level data, trigger, gates, road guards or
 * HUD panels. The fixture prepares inputs only, so a test may change them first, and there is
 * nothing to look up until it has made the call.
 */
#include <gtest/gtest.h>

#include "content/MissionProps.h"
#include "driving/CarGameManager.h"
#include "driving/CheckPoint.h"
#include "driving/DriftGameManager.h"
#include "driving/DriveHud.h"
#include "driving/DriveScreens.h"
#include "driving/PauseMenu.h"
#include "driving/TimeRaceGameManager.h"
#include "platform/engine/Transform.h"
#include "platform/localization/Localization.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "scenes/MissionSetup.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

using content::MissionKind;

// Gates lie 30 m apart along x, and each course's row starts 10 m further along z than the last,
// beginning 50 m from the base. The third gate of the second course is thus at base + (60, 0, 60).
// Each course also gets one road guard, which the guard counts in the tests include.
content::MissionArea CourseArea(MissionKind kind, int id, glm::vec3 base, int levels, int gates) {
    content::MissionArea a;
    a.kind = kind;
    a.id = id;
    a.base.position = base;
    a.radiusM = 12.0f;
    a.start.position = base + glm::vec3(0, 0, 20);
    a.start.yawDeg = 90.0f;
    a.headerKey = kind == MissionKind::Drift ? "driftGameName" : "timeRaceGameName";
    a.headerSub = "Docks";
    for (int l = 0; l < levels; ++l) {
        content::MissionCourse c;
        for (int g = 0; g < gates; ++g) {
            content::MapPose p;
            p.position =
                base + glm::vec3(30.0f * static_cast<float>(g), 0, 50.0f + 10.0f * static_cast<float>(l));
            c.checkpoints.push_back(p);
        }
        c.roadGuards.push_back(content::MapGuard{});
        a.courses.push_back(c);
    }
    return a;
}

// The values grow with the level so that a mixed-up record shows: level 2 gives a reward of 2000,
// a time of 42 and a drift of 1000. Time and drift are both filled in whatever the kind.
content::MissionLevelRecord Record(MissionKind kind, int id, int level) {
    content::MissionLevelRecord r;
    r.kind = kind;
    r.areaId = id;
    r.level = level;
    r.reward = 1000 * level;
    r.timeS = 40 + level;
    r.driftM = 500 * level;
    return r;
}

// Returns the first T whose object has this name, or null when there is none.
template <class T>
T* Area(const std::string& name) {
    for (T* a : FindObjectsOfType<T>())
        if (a->gameObject().name() == name) return a;
    return nullptr;
}

class CourseAreaSetupTest : public EngineFixture {
  protected:
    CourseAreaSetupTest() {
        Loc().SetDeviceLocaleOverride("en_US");
        Loc().LoadDefaultTable();
        engine().GetService<PhysicsWorld>();
        ui::Canvas& canvas = ui::CreateCanvas("DriveCanvas");
        refs_.hudSafe = &ui::CreateSafeArea(canvas);
        refs_.startFinishLine = content::StartFinishLineMaterial();
        // Two drift courses of three gates stand against a single time-race course of one gate, so
        // the case where the first gate is also the last is covered too. The areas are 300 m
        // apart, well beyond their 12 m radius.
        map_.missionAreas = {CourseArea(MissionKind::Drift, 1, {0, 0, 0}, 2, 3),
                             CourseArea(MissionKind::TimeRace, 2, {300, 0, 0}, 1, 1)};
        levels_ = {Record(MissionKind::Drift, 1, 1), Record(MissionKind::Drift, 1, 2),
                   Record(MissionKind::TimeRace, 2, 1)};
    }
    content::MapData map_;
    std::vector<content::MissionLevelRecord> levels_;
    scenes::MissionSceneRefs refs_;
};

TEST_F(CourseAreaSetupTest, BuildsEachAreaWithItsCoursesAtRestAndItsLevelRecords) {
    scenes::AddCourseAreas(map_, levels_, refs_);
    auto* d = Area<DriftGameManager>("drift1");
    auto* t = Area<TimeRaceGameManager>("timeRace2");
    ASSERT_TRUE(d && t);

    EXPECT_EQ(d->areaId, 1);
    EXPECT_EQ(d->gameLocalIdentifierName, "driftGameName");
    EXPECT_EQ(d->headerSub, "Docks");
    ASSERT_EQ(d->DriftLevelsData.size(), 2u);
    // Index 1 holds level 2, hence 500 * 2 and 1000 * 2 from its record. The time race's level 1
    // gives 40 + 1 = 41 below.
    EXPECT_EQ(d->DriftLevelsData[1].requiredDriftValue, 1000);
    EXPECT_EQ(d->DriftLevelsData[1].gameRewardValue, 2000);
    ASSERT_EQ(t->timeRaceLevelsData.size(), 1u);
    EXPECT_EQ(t->timeRaceLevelsData[0].timeRaceLeft, 41);

    // The cast yields null for any other collider shape, so the assertion also proves that the
    // trigger is a sphere. Its radius must be the map's radiusM.
    auto* volume = dynamic_cast<SphereCollider*>(d->areaTrigger.get());
    ASSERT_TRUE(volume);
    EXPECT_TRUE(volume->isTrigger);
    EXPECT_FLOAT_EQ(volume->radius, 12.0f);
    ASSERT_TRUE(d->baseMarker && d->gameBaseLevelText && d->startPose && d->startSignAndHumans);
    EXPECT_FALSE(d->startSignAndHumans->activeSelf());
    // The drift area's base is the origin, so the 20 m offset of its start is also the world z.
    EXPECT_NEAR(d->startPose->transform().position().z, 20.0f, 1e-4f);

    for (const auto& level : d->DriftLevelsData) {
        ASSERT_EQ(level.checkPoints.size(), 3u);
        for (const auto& cp : level.checkPoints) {
            // At rest the checkpoint's object is off and its gate has no width, which is where the
            // opening starts once the object is switched on.
            EXPECT_FALSE(cp->activeSelf());
            auto* c = cp->GetComponent<CheckPoint>();
            ASSERT_TRUE(c && c->gate);
            EXPECT_FLOAT_EQ(c->gate->transform().localScale().x, 0.0f);
            auto* box = cp->GetComponent<BoxCollider>();
            ASSERT_TRUE(box && box->isTrigger);
        }
        // The guard, the start banner over the first gate and the finish banner over the last.
        ASSERT_EQ(level.roadGuards.size(), 3u);
        for (const auto& g : level.roadGuards) EXPECT_FALSE(g->activeSelf());
    }
    // One gate: one banner serves as start and finish.
    EXPECT_EQ(t->timeRaceLevelsData[0].roadGuards.size(), 2u);

    // The HUD panels, hidden, each under its area's holder in the HUD's safe area.
    ASSERT_TRUE(d->statsUI && t->statsUI);
    EXPECT_FALSE(d->statsUI->activeSelf());
    EXPECT_EQ(d->statsUI->name(), "driftStatsUI");
    EXPECT_EQ(d->statsUI->transform().parent()->gameObject().name(), "drift1Hud");
    EXPECT_TRUE(d->currentDriftStatsText && d->driftPercentText && d->requiredDriftStatsText &&
                d->checkPointStatsText && d->driftStatsSlider && d->driftValueSliderFill);
    EXPECT_EQ(d->driftValueSliderFill->gameObject().name(), "driftValueSliderFill");
    EXPECT_TRUE(t->currentTimeRaceStatsText && t->checkPointStatsText);
}

// Without a record the time race has one course and no level to play. The area is still built,
// with an empty level list, and the log message must name it so that the faulty data can be found.
TEST_F(CourseAreaSetupTest, RecordsShortOfTheCoursesAreLoggedAndOnlyTheLevelsWithBothArePlayed) {
    levels_.pop_back();  // the time race loses its only record
    // Created before the build, because the message is written while the areas are being added.
    LogCapture log;
    scenes::AddCourseAreas(map_, levels_, refs_);
    auto* t = Area<TimeRaceGameManager>("timeRace2");
    EXPECT_TRUE(t->timeRaceLevelsData.empty());
    EXPECT_TRUE(log.Contains("timeRace2"));
}

TEST_F(CourseAreaSetupTest, AnActiveGateOpensToItsFullWidthOverAboutHalfASecond) {
    scenes::AddCourseAreas(map_, levels_, refs_);
    auto* d = Area<DriftGameManager>("drift1");
    GameObject& cp = *d->DriftLevelsData[0].checkPoints[0];
    auto* c = cp.GetComponent<CheckPoint>();
    cp.SetActive(true);
    Seconds(0.3);
    // An out-quart ease has covered 1 - (1 - t)^4 of the way at time t. For an opening of 0.5 s,
    // 0.3 s is t = 0.6 and about 97% of the width, so the gate is nearly open but still short of
    // the full value. By 0.7 s it must match exactly.
    float half = c->gate->transform().localScale().x;
    EXPECT_GT(half, 2.5f);  // out-quart: most of the way by half time
    EXPECT_LT(half, content::kCheckpointActiveScaleX);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(c->gate->transform().localScale().x, content::kCheckpointActiveScaleX);
    cp.SetActive(false);
    // No frame runs between the deactivation and this check, so the width has to be reset at once
    // and not by a later update.
    EXPECT_FLOAT_EQ(c->gate->transform().localScale().x, 0.0f);
}

TEST_F(CourseAreaSetupTest, TheShippedMapAndRecordsBuildEveryCourseAreaWithoutAComplaint) {
    content::MapDataResult map = content::LoadMapAsset();
    ASSERT_TRUE(map.ok()) << map.error;
    content::MissionLevelsResult levels = content::LoadMissionLevels();
    ASSERT_TRUE(levels.ok()) << levels.error;
    // Starts after both loads, so the error count covers the building of the areas alone.
    LogCapture log;
    scenes::AddCourseAreas(map.map, levels.levels, refs_);
    EXPECT_EQ(log.errorCount(), 0);
    int areas = 0;
    for (const content::MissionArea& a : map.map.missionAreas) {
        if (a.kind != MissionKind::Drift && a.kind != MissionKind::TimeRace) continue;
        ++areas;
        // An area's object is named after its kind and id, as in "drift1"; both parts are needed
        // because the lookup goes by name.
        std::string name = content::MissionKindName(a.kind) + std::to_string(a.id);
        // The two branches give pointers to different manager types. The cast on the first gives
        // the expression the common base type MissionArea*.
        MissionArea* area = a.kind == MissionKind::Drift
                                ? static_cast<MissionArea*>(Area<DriftGameManager>(name))
                                : Area<TimeRaceGameManager>(name);
        ASSERT_TRUE(area) << name;
        // A course short of a record would be dropped from the level list, so equal counts prove
        // that every course has its record.
        EXPECT_EQ(area->levelCount(), static_cast<int>(a.courses.size())) << name;
        for (int l = 0; l < area->levelCount(); ++l) EXPECT_GT(area->levelReward(l), 0) << name << " " << l;
    }
    // Without a minimum, a map with no course areas would skip the loop's checks and pass.
    EXPECT_GE(areas, 4);
}

// The comparisons are strict, so rectangles that merely touch do not overlap: one ending at x =
// 100 and one beginning at x = 100 are clear of each other.
bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

TEST_F(CourseAreaSetupTest, HudPanelsStayClearOfTheBannerAndEveryDrivingControlOnEachScreen) {
    GameObject& driveHost = GameObject::Create("CarGameManager");
    driveHost.AddComponent<AudioSource>().playOnAwake = false;
    CarGameManager& drive = driveHost.AddComponent<CarGameManager>();
    BuildCarGameScreens(*refs_.hudSafe, drive);
    PauseMenu& pause = GameObject::Create("PauseMenu").AddComponent<PauseMenu>();
    BuildPauseButton(*refs_.hudSafe, pause);
    PauseMenu::Refs hudRefs;
    BuildDriveHud(*refs_.hudSafe, hudRefs);
    scenes::AddCourseAreas(map_, levels_, refs_);
    auto* d = Area<DriftGameManager>("drift1");
    auto* t = Area<TimeRaceGameManager>("timeRace2");
    GameObject* banner = drive.skidCashScreen.get();
    ASSERT_TRUE(banner);
    // Switched on and set to full scale by hand, so that the bounds compared below are those of
    // the banner at its full size.
    banner->SetActive(true);
    banner->transform().SetLocalScale(glm::vec3(1.0f));

    for (glm::vec2 size : {glm::vec2(1280, 720), glm::vec2(2400, 1080), glm::vec2(800, 600)}) {
        for (GameObject* panel : {d->statsUI.get(), t->statsUI.get()}) {
            // One panel is shown at a time, so each is measured alone against the banner and the
            // buttons.
            d->statsUI->SetActive(panel == d->statsUI.get());
            t->statsUI->SetActive(panel == t->statsUI.get());
            ui::UiSystem::Get().SetScreenSize(size);
            // The bounds read below come from the layout, so it has to run after both the screen
            // size and the active panel have changed.
            ui::UiSystem::Get().Layout();
            ui::Rect p = panel->GetComponent<ui::RectTransform>()->screenBounds();
            EXPECT_GE(p.min.x, 0.0f);
            EXPECT_LE(p.max().y, size.y);
            EXPECT_FALSE(Overlap(p, banner->GetComponent<ui::RectTransform>()->screenBounds()))
                << panel->name() << " under the banner at " << size.x << "x" << size.y;
            for (ui::Button* b : FindObjectsOfType<ui::Button>()) {
                EXPECT_FALSE(Overlap(p, ui::RectOf(*b).screenBounds()))
                    << panel->name() << " over " << b->name() << " at " << size.x << "x" << size.y;
            }
        }
    }
}

}  // namespace
}  // namespace tv::test
