/*
 * Checks what scenes::AddArenaAreas builds from hand-made map data and level records: one smash
 * arena and one carrier arena, with two levels each. The fixture sets up physics and a HUD canvas,
 * fills the map, the records and the refs, and hands them over in its constructor. Each test then
 * finds the finished managers by object name and compares their fields with the data that went in.
 * No test steps the engine, so the areas are seen just as they were built, with their props still
 * hidden.
 */
#include <gtest/gtest.h>

#include "content/MissionProps.h"
#include "driving/CarrierGameManager.h"
#include "driving/ParkTrigger.h"
#include "driving/SmashGameManager.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "platform/vehicle/TrailerLink.h"
#include "scenes/MissionSetup.h"
#include "support/TestEngine.h"
#include "world/ForceObjectDestroy.h"

namespace tv::test {
namespace {

using content::MissionKind;

// Makes an area whose courses differ by level, so that a mix-up between levels shows. With the
// base at (300, 0, 0), course 0 has its finish area at (340, 0, 80) with heading 0, and course 1
// at (350, 0, 80) with heading 15.
content::MissionArea Arena(MissionKind kind, int id, glm::vec3 base, int levels) {
    content::MissionArea a;
    a.kind = kind;
    a.id = id;
    a.base.position = base;
    a.radiusM = 10.0f;
    a.start.position = base + glm::vec3(0, 0, 20);
    a.headerKey = kind == MissionKind::Smash ? "smashGameName" : "carrierGameName";
    for (int l = 0; l < levels; ++l) {
        content::MissionCourse c;
        float f = static_cast<float>(l);
        // The order matters: the smash test expects the first item to be the plus one and the
        // second not.
        c.smashItems = {{base + glm::vec3(5, 0, 40 + f), true, 250},
                        {base + glm::vec3(-5, 0, 40 + f), false, 250}};
        c.barrels = {base + glm::vec3(0, 0, 45 + f), base + glm::vec3(2, 0, 45 + f)};
        c.fence = {content::MapGuard{{base + glm::vec3(0, 0, 60), 0.0f}, 20.0f}};
        c.trailerStart = {base + glm::vec3(10, 0, 30), 90.0f};
        c.finishArea = {base + glm::vec3(40 + 10 * f, 0, 80), 15.0f * f};
        c.finishAreaSizeM = {4.5f, 2.0f, 7.5f};
        a.courses.push_back(c);
    }
    return a;
}

// Levels count from 1 here while courses count from 0, so level 2 belongs with courses[1]. It
// gives a reward of 2000 and 1000 points; an untimed record has a time of 0. Both arenas have id
// 1, so the kind is what tells their records apart.
content::MissionLevelRecord Record(MissionKind kind, int level, bool timed) {
    content::MissionLevelRecord r;
    r.kind = kind;
    r.areaId = 1;
    r.level = level;
    r.reward = 1000 * level;
    r.timeS = timed ? 40 + level : 0;
    r.points = 500 * level;
    r.timed = timed;
    return r;
}

// Finds an area by type and object name, switched-off ones included; null when there is none, so
// callers assert on it first.
template <class T>
T* Area(const std::string& name) {
    for (T* a : FindObjectsOfType<T>(true))
        if (a->gameObject().name() == name) return a;
    return nullptr;
}

class ArenaAreaSetupTest : public EngineFixture {
  protected:
    ArenaAreaSetupTest() {
        // Physics and the HUD's safe area are in place before the areas are added, since those
        // come with colliders and HUD panels.
        engine().GetService<PhysicsWorld>();
        ui::Canvas& canvas = ui::CreateCanvas("DriveCanvas");
        refs_.hudSafe = &ui::CreateSafeArea(canvas);
        map_.missionAreas = {Arena(MissionKind::Smash, 1, {0, 0, 0}, 2),
                             Arena(MissionKind::Carrier, 1, {300, 0, 0}, 2)};
        // Only the first carrier level is timed, so that both settings of isTimeLeftOpen are
        // covered.
        levels_ = {Record(MissionKind::Smash, 1, false), Record(MissionKind::Smash, 2, false),
                   Record(MissionKind::Carrier, 1, true), Record(MissionKind::Carrier, 2, false)};
        scenes::AddArenaAreas(map_, levels_, refs_);
    }
    // Kept as members so that the tests can compare the built areas with the data they came from.
    content::MapData map_;
    std::vector<content::MissionLevelRecord> levels_;
    scenes::MissionSceneRefs refs_;
};

TEST_F(ArenaAreaSetupTest, TheSmashArenaHasItsLevelsItemsAndBreakableBarrelsAtRest) {
    auto* m = Area<SmashGameManager>("smash1");
    ASSERT_TRUE(m);
    ASSERT_EQ(m->smashLevelsData.size(), 2u);
    // Index 1 is the record of level 2, hence 500 * 2 points and a reward of 1000 * 2.
    const auto& level = m->smashLevelsData[1];
    EXPECT_EQ(level.requiredSmashPoint, 1000);
    EXPECT_EQ(level.gameRewardValue, 2000);
    ASSERT_EQ(level.gameItems.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        GameObject* item = level.gameItems[i].get();
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->activeSelf());
        SmashItem* s = item->GetComponent<SmashItem>();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->isPlusPoint, i == 0);
        EXPECT_TRUE(s->smashEffect);
        Collider* c = item->GetComponent<Collider>();
        ASSERT_TRUE(c);
        // A trigger reports the touch without stopping the car.
        EXPECT_TRUE(c->isTrigger);
    }
    ASSERT_EQ(level.BarrelItems.size(), 2u);
    for (const Ref<GameObject>& b : level.BarrelItems) {
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->activeSelf());
        EXPECT_EQ(b->layer(), LayerNames::kSmashProps);
        EXPECT_TRUE(b->GetComponent<ForceObjectDestroy>());
        EXPECT_TRUE(b->GetComponent<Rigidbody>());
    }
    ASSERT_TRUE(level.gameGuardArea);
    EXPECT_FALSE(level.gameGuardArea->activeSelf());
    EXPECT_TRUE(m->Barrel);
    ASSERT_TRUE(m->statsUI);
    EXPECT_EQ(m->statsUI->name(), "smashStatsUI");
    EXPECT_FALSE(m->statsUI->activeSelf());
    EXPECT_TRUE(m->smashTimeLeftText && m->currentSmashPointStatsText && m->smashPercentText &&
                m->requiredSmashStatsText && m->smashStatsSlider && m->smashValueSliderFill &&
                m->smashPointTextUi && m->smashEffectUi);
}

TEST_F(ArenaAreaSetupTest, TheCarrierBayFeelsAParkedTrailerOnlyWhenItStandsWhollyInside) {
    auto* m = Area<CarrierGameManager>("carrier1");
    ASSERT_TRUE(m);
    ASSERT_EQ(m->carrierLevelsData.size(), 2u);
    EXPECT_TRUE(m->carrierLevelsData[0].isTimeLeftOpen);
    EXPECT_FALSE(m->carrierLevelsData[1].isTimeLeftOpen);
    ASSERT_TRUE(m->trailerFinishArea && m->trailerStartArea && m->attentionObj && m->attentionText);
    ASSERT_TRUE(m->timeUIbj);
    ASSERT_TRUE(m->rewardUiObj);
    ASSERT_TRUE(m->currentCarrierStatsText);
    ASSERT_TRUE(m->rewardSlider && m->rewardSliderBG && m->currentRewardTxt && m->maxRewardTxt);
    std::vector<ParkTrigger*> sensors = m->trailerFinishArea->GetComponentsInChildren<ParkTrigger>(true);
    ASSERT_EQ(sensors.size(), 4u);
    int corners = 0;
    for (ParkTrigger* s : sensors) {
        EXPECT_EQ(s->carrierGameManager.get(), m);
        // One bit for each corner: 1 + 2 + 4 + 8 = 15 means that no corner is left without a
        // sensor.
        corners |= (s->isFrontLeftTrigger ? 1 : 0) | (s->isFrontRightTrigger ? 2 : 0) |
                   (s->isRearLeftTrigger ? 4 : 0) | (s->isRearRightTrigger ? 8 : 0);
    }
    EXPECT_EQ(corners, 15);

    // The level's bay put in place as hitching does; the trailer's body footprint in the bay's axes.
    const auto& level = m->carrierLevelsData[1];
    // The stored pose is set as a local one and then compared in world space, so it must be
    // relative to the bay's parent and not to the map.
    Transform& bay = m->trailerFinishArea->transform();
    bay.SetLocalPosition(level.trailerFinishAreaPosition);
    bay.SetLocalEulerAngles(level.trailerFinishAreaRotation);
    bay.SetLocalScale(level.trailerFinishAreaScale);
    const content::MissionCourse& course = map_.missionAreas[1].courses[1];
    EXPECT_LT(glm::distance(bay.position(), course.finishArea.position), 1e-3f);
    TrailerDef def;
    glm::vec2 half{def.bodySize.x * 0.5f, def.bodySize.z * 0.5f};
    glm::vec2 bayHalf{course.finishAreaSizeM.x * 0.5f, course.finishAreaSizeM.z * 0.5f};
    // True when a trailer body shifted by offset, in the bay's axes, reaches all the sensors.
    // Their local positions are multiplied by the bay's scale to get metres.
    auto coversAll = [&](glm::vec2 offset) {
        for (ParkTrigger* s : sensors) {
            glm::vec3 local = s->transform().localPosition() * bay.localScale();
            glm::vec2 p{local.x - offset.x, local.z - offset.y};
            // A sensor is felt when the body reaches it anywhere (it is 0.3 m across).
            if (std::abs(p.x) > half.x + 0.15f || std::abs(p.y) > half.y + 0.15f) return false;
        }
        return true;
    };
    EXPECT_TRUE(coversAll({0, 0}));
    // Were the body 2.5 m wide, the slack in the 4.5 m bay would be 2.25 - 1.25 = 1 m. The checks
    // below would then need the sensors more than 0.35 m and at most 0.9 m from the centre line:
    // further out, a trailer 0.5 m off centre would miss one; further in, one 1.05 m off would
    // still reach them all.
    glm::vec2 slack = bayHalf - half;  // how far the trailer may stand off centre and stay inside
    EXPECT_TRUE(coversAll({slack.x * 0.5f, slack.y * 0.5f}));
    EXPECT_FALSE(coversAll({slack.x + 0.05f, 0})) << "sticking out across the side";
    EXPECT_FALSE(coversAll({0, slack.y + 0.05f})) << "sticking out at the end";

    GameObject& trailer = level.carCarrierTrailer(nullptr);
    EXPECT_TRUE(trailer.GetComponent<TrailerLink>());
    EXPECT_TRUE(trailer.CompareTag("Trailer"));
    // Compared exactly, as the position should arrive unchanged; the bay's went through transforms
    // and gets a millimetre of tolerance.
    EXPECT_EQ(level.carTrailerStartPos, course.trailerStart.position);
}

TEST_F(ArenaAreaSetupTest, EachAreaHasItsStartVolumeBaseAndHiddenProps) {
    // The casts give both managers one type for the list. A null from Area stays null through the
    // cast, so the first assertion catches a missing area.
    for (MissionArea* a : {static_cast<MissionArea*>(Area<SmashGameManager>("smash1")),
                           static_cast<MissionArea*>(Area<CarrierGameManager>("carrier1"))}) {
        ASSERT_TRUE(a);
        ASSERT_TRUE(a->areaTrigger);
        EXPECT_TRUE(a->areaTrigger->isTrigger);
        EXPECT_TRUE(a->baseMarker && a->gameBaseLevelText && a->startPose);
        ASSERT_TRUE(a->startSignAndHumans);
        EXPECT_FALSE(a->startSignAndHumans->activeSelf());
        // The 20 m are the start offset that Arena gives, measured from the area object, which
        // must therefore stand at the base.
        EXPECT_LT(glm::distance(a->startPose->transform().position(),
                                a->transform().position() + glm::vec3(0, 0, 20)),
                  1e-3f);
    }
}

}  // namespace
}  // namespace tv::test
