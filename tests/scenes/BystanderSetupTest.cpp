/*
 * Checks where bystanders are placed round the mission bases, first on the game's map asset and
 * then on a bare hand-made layout. The first test adds them all, steps one frame and measures each
 * figure on the ground plane. The second asks BystanderSpots directly, once with a road over the
 * base and once without.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/MissionLevels.h"
#include "platform/animation/Animator.h"
#include "scenes/BystanderSetup.h"
#include "support/TestEngine.h"
#include "world/Figures.h"

namespace tv::test {
namespace {

class BystanderSetupTest : public EngineFixture {};

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    // Clamping t keeps the nearest point between a and b, so past an end the distance is to that
    // end. The lower bound avoids dividing by zero when a and b coincide.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(1e-6f, glm::dot(ab, ab)), 0.0f, 1.0f);
    return glm::distance(p, a + t * ab);
}

TEST_F(BystanderSetupTest, EveryMissionStartGetsThreeToFiveOffTheRoadsAndTheDrivingLineFacingTheBase) {
    content::MapDataResult map = content::LoadMapAsset();
    ASSERT_TRUE(map.ok()) << map.error;
    ASSERT_FALSE(map.map.missionAreas.empty());
    LogCapture log;
    scenes::AddBystanders(map.map, {});
    Frames(1);
    EXPECT_EQ(log.errorCount(), 0);
    std::vector<HumanRandomAnimation*> people = FindObjectsOfType<HumanRandomAnimation>();
    for (const content::MissionArea& area : map.map.missionAreas) {
        SCOPED_TRACE(std::string(content::MissionKindName(area.kind)) + std::to_string(area.id));
        const glm::vec2 base(area.base.position.x, area.base.position.z);
        const glm::vec2 start(area.start.position.x, area.start.position.z);
        int here = 0;
        for (HumanRandomAnimation* h : people) {
            const glm::vec3 p = h->transform().position();
            const glm::vec2 xz(p.x, p.z);
            const float d = glm::distance(xz, base);
            // Wider than the 9 m allowed, so that a figure standing 10 m out fails the check below
            // instead of being skipped.
            if (d > 12.0f) continue;
            ++here;
            EXPECT_GE(d, 6.0f);
            EXPECT_LE(d, 9.0f);
            EXPECT_GT(content::KeepOutDistance(map.map.layout, xz), 1.0f) << "off roads, ramps and pads";
            EXPECT_GT(SegmentDistance(xz, base, start), 3.5f) << "out of the way to the start";
            const glm::vec3 facing = h->transform().forward();
            EXPECT_GT(glm::dot(glm::normalize(glm::vec2(facing.x, facing.z)), glm::normalize(base - xz)),
                      0.999f);
            EXPECT_FALSE(h->animator->currentState().empty()) << "each plays one of its states";
        }
        EXPECT_GE(here, 3);
        EXPECT_LE(here, 5);
    }
}

TEST_F(BystanderSetupTest, AnAreaWithNoClearGroundGetsNobody) {
    content::WorldLayout layout;
    content::WorldRoad road;
    road.name = "wide";
    // Covers 30 m to either side of the base, well beyond the 9 m within which bystanders stand.
    road.widthM = 60.0f;
    road.centreLine = {{-200, 0, 0}, {200, 0, 0}};
    layout.roads.push_back(road);
    content::MissionArea area;
    area.base.position = {0, 0, 0};
    area.start.position = {0, 0.5f, 20};
    EXPECT_TRUE(scenes::BystanderSpots(layout, area, 4).empty());
    layout.roads.clear();
    EXPECT_EQ(scenes::BystanderSpots(layout, area, 4).size(), 4u);
}

}  // namespace
}  // namespace tv::test
