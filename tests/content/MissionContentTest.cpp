// The missions placed on the first map are playable: courses a car can drive at 50–80 km/h along roads
// and the drift pad, arenas and the trailer yard on open ground, start volumes apart from everything a
// driver meets, and level records a player can reach.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "content/MapData.h"
#include "content/MissionLevels.h"
#include "content/WorldPlan.h"
#include "platform/assets/AssetReader.h"
#include "platform/vehicle/TrailerLink.h"
#include "support/TestEngine.h"

namespace tv::content {
namespace {

// Drops the height. In every flat vector below, x is east and y holds the world's z, which is
// north.
glm::vec2 Flat(glm::vec3 p) {
    return {p.x, p.z};
}

// Gives a unit vector: yaw 0 points north as (0, 1) and yaw 90 points east as (1, 0).
glm::vec2 Forward(float yawDeg) {
    const float a = glm::radians(yawDeg);
    return {std::sin(a), std::cos(a)};
}

// Gives 0 to 180 degrees without telling left from right. The clamp is needed because rounding can
// push the dot product of two parallel unit vectors just past 1, where acos gives NaN. Neither
// vector may have zero length.
float AngleBetweenDeg(glm::vec2 a, glm::vec2 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// The kind is part of the name because ids are unique only among areas of one kind.
std::string Name(const MissionArea& a) {
    return std::string(MissionKindName(a.kind)) + std::to_string(a.id);
}

// Turns the offset from the building's centre into the building's own axes, x across and y along
// its heading, then compares it with half the size plus the margin. At yaw 90 a point 3 m east of
// the centre becomes (0, 3), so it is measured against the depth, sizeM.z.
bool InsideBuilding(const PlacedBuilding& b, glm::vec2 p, float marginM) {
    const float yaw = glm::radians(b.yawDeg);
    const glm::vec2 d = p - Flat(b.position);
    const glm::vec2 local(d.x * std::cos(yaw) - d.y * std::sin(yaw),
                          d.x * std::sin(yaw) + d.y * std::cos(yaw));
    return std::abs(local.x) < b.sizeM.x * 0.5f + marginM && std::abs(local.y) < b.sizeM.z * 0.5f + marginM;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    // t is how far along the segment the nearest point lies, held to 0..1 so that points beyond an
    // end measure to that end. The small floor avoids dividing by zero when both ends coincide;
    // the result is then the distance to a.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::distance(p, a + ab * t);
}

// Two segments cross when the ends of each lie on opposite sides of the other. The strict
// comparison means that segments which only touch, or lie on one line, do not count as crossing.
bool SegmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    auto side = [](glm::vec2 p, glm::vec2 q, glm::vec2 r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// From gate to gate along a circular arc that leaves one gate's heading and meets the next one's: about
// the driven line where the course turns, a little short of it where it runs on and then turns.
float CourseLengthM(const MapPose& start, const MissionCourse& c) {
    float lengthM = 0.0f;
    MapPose prev = start;
    for (const MapPose& cp : c.checkpoints) {
        const float chord = glm::distance(Flat(prev.position), Flat(cp.position));
        const float turn = glm::radians(AngleBetweenDeg(Forward(prev.yawDeg), Forward(cp.yawDeg)));
        // An arc that turns by an angle is longer than its chord by half the angle over the sine
        // of that half. A 90 degree turn over a 100 m chord gives 100 x 0.785 / 0.707, about 111
        // m. For next to no turn this would come to 0 / 0, so the chord itself is used.
        lengthM += turn < 1e-3f ? chord : chord * (turn * 0.5f) / std::sin(std::min(turn, 3.1f) * 0.5f);
        prev = cp;
    }
    return lengthM;
}

// Loads the shipped map and the level records afresh for each test and plans the dressing round
// the roads, so missions are checked against the buildings, trees and barriers that this plan
// places. The helpers measure in the ground plane. The tests take one kind of mission at a time
// and pair each course with the record of the same level.
class MissionContentTest : public test::EngineFixture {
  protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs on an empty map.
    // The plan comes last because it needs the map's layout and seed.
    void SetUp() override {
        MapDataResult loaded = LoadMapAsset();
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        map_ = loaded.map;
        MissionLevelsResult levels = LoadMissionLevels();
        ASSERT_TRUE(levels.ok()) << levels.error;
        levels_ = levels.levels;
        plan_ = PlanWorldDressing(map_.layout, map_.layout.dressing.seed);
    }

    // Pads are squares along the map's axes and sizeM is the full side. The inset shrinks the
    // square on each side: on a 200 m pad, an inset of 20 accepts points less than 80 m from the
    // centre on both axes.
    bool OnPad(glm::vec2 p, float insetM = 0.0f) const {
        for (const WorldPad& pad : map_.layout.pads) {
            const glm::vec2 d = glm::abs(p - Flat(pad.centre));
            if (d.x < pad.sizeM * 0.5f - insetM && d.y < pad.sizeM * 0.5f - insetM) return true;
        }
        return false;
    }

    // The nearest thing a car would hit or that would stand in a start volume.
    float ClearanceM(glm::vec2 p) const {
        // Starts far away so that an empty plan counts as clear.
        float best = 1e9f;
        // Buildings, trees and rocks count as circles of their footprint radius, so the result is
        // negative for a point within one.
        for (const PlacedBuilding& b : plan_.buildings)
            best = std::min(best, glm::distance(p, Flat(b.position)) - FootprintRadiusM(b));
        for (const PlacedTree& t : plan_.trees)
            best = std::min(best, glm::distance(p, Flat(t.position)) - FootprintRadiusM(t));
        for (const PlacedRock& r : plan_.rocks)
            best = std::min(best, glm::distance(p, Flat(r.position)) - FootprintRadiusM(r));
        // Props have no footprint of their own here and count as circles of 0.5 m radius.
        for (const auto* props : {&plan_.lamps, &plan_.cones, &plan_.rampSigns, &plan_.curveSigns})
            for (const PlacedProp& l : *props)
                best = std::min(best, glm::distance(p, Flat(l.position)) - 0.5f);
        // A barrier is a line without thickness, so it brings the clearance down to 0 at the
        // lowest.
        for (const PlacedBarrier& b : plan_.barriers)
            best = std::min(best, SegmentDistance(p, Flat(b.from), Flat(b.to)));
        return best;
    }

    bool BehindABuilding(glm::vec2 from, glm::vec2 to) const {
        // Looks along the line at points a metre or a little more apart, both ends included. When
        // the points are less than 1 m apart, steps is 0 and only the first is tested; the floor
        // of 1 below keeps that from dividing by zero.
        const int steps = static_cast<int>(glm::distance(from, to));
        for (int i = 0; i <= steps; ++i) {
            const glm::vec2 p =
                glm::mix(from, to, static_cast<float>(i) / static_cast<float>(std::max(steps, 1)));
            for (const PlacedBuilding& b : plan_.buildings)
                if (InsideBuilding(b, p, 1.0f)) return true;
        }
        return false;
    }

    void ExpectOnTheGroundInsideTheMap(glm::vec3 p, const std::string& what) const {
        // The larger of the two coordinates is compared because the limit is a square round the
        // origin, not a circle.
        EXPECT_LE(std::max(std::abs(p.x), std::abs(p.z)), map_.layout.runOffLineM()) << what;
        EXPECT_GE(p.y, 0.0f) << what;
        EXPECT_LE(p.y, 1.0f) << what;
    }

    MapData map_;
    // Holds the records of all areas together; LevelsOf picks out those of one kind and id.
    std::vector<MissionLevelRecord> levels_;
    WorldDressing plan_;
};

TEST_F(MissionContentTest, StartVolumesStandBesideTheRoadsApartFromEverythingElse) {
    const AssetData table = Assets().Read("localization/ui_table.tsv");
    ASSERT_TRUE(table) << table.error;
    for (const MissionArea& a : map_.missionAreas) {
        SCOPED_TRACE(Name(a));
        const glm::vec2 base = Flat(a.base.position);
        // The distance is taken from the road's edge to the centre of the volume, so being larger
        // than the radius keeps the whole circle off the asphalt.
        EXPECT_GT(RoadDistance(map_.layout, base), a.radiusM) << "beside the road, not on it";
        // With a radius of 5 m the centre must lie within 20 m of a road. Failing that, a point 20
        // m to its east must be on the pad, so only an area on the pad's west side passes that
        // way.
        EXPECT_TRUE(RoadDistance(map_.layout, base) < a.radiusM + 15.0f ||
                    (!OnPad(base) && OnPad(base + glm::vec2(a.radiusM + 15.0f, 0))))
            << "a driver on the road or the pad passes it";
        EXPECT_GT(ClearanceM(base), a.radiusM) << "nothing of the dressing stands in the start volume";
        // Roads are left out because they have just been checked with limits of their own.
        WorldLayout zones;  // pads, slopes, ramps and the zones kept clear, without the roads
        zones.zones = map_.layout.zones;
        zones.ramps = map_.layout.ramps;
        EXPECT_GT(KeepOutDistance(zones, base), a.radiusM);
        // The line break and the tab make this match a whole key at the start of a row, not part
        // of a longer key or a word in a translation.
        EXPECT_NE(table.bytes->find("\n" + a.headerKey + "\t"), std::string::npos)
            << a.headerKey << " is a key of the string table";
        EXPECT_FALSE(a.headerSub.empty());
        ExpectOnTheGroundInsideTheMap(a.start.position, "start");
    }
}

TEST_F(MissionContentTest, CoursesRunAlongRoadsAndThePadWithGatesInSight) {
    int courses = 0;
    for (const MissionArea& a : map_.missionAreas) {
        if (a.kind != MissionKind::Drift && a.kind != MissionKind::TimeRace) continue;
        for (std::size_t level = 0; level < a.courses.size(); ++level) {
            const MissionCourse& c = a.courses[level];
            SCOPED_TRACE(Name(a) + " level " + std::to_string(level + 1));
            ++courses;
            EXPECT_GE(c.checkpoints.size(), 4u);
            EXPECT_LE(c.checkpoints.size(), 8u);
            // The lines below read the first checkpoint, so an empty course must stop the test
            // here.
            ASSERT_FALSE(c.checkpoints.empty());
            // The start faces the first gate, on the course.
            const glm::vec2 start = Flat(a.start.position);
            const glm::vec2 first = Flat(c.checkpoints[0].position);
            EXPECT_LT(AngleBetweenDeg(Forward(a.start.yawDeg), first - start), 75.0f);
            // Negative distances are on the road: the start lies more than 1 m inside the edge, or
            // more than 5 m inside the pad.
            EXPECT_TRUE(RoadDistance(map_.layout, start) < -1.0f || OnPad(start, 5.0f));
            glm::vec2 prev = start;
            for (std::size_t i = 0; i < c.checkpoints.size(); ++i) {
                SCOPED_TRACE("checkpoint " + std::to_string(i));
                const glm::vec2 p = Flat(c.checkpoints[i].position);
                ExpectOnTheGroundInsideTheMap(c.checkpoints[i].position, "checkpoint");
                EXPECT_TRUE(RoadDistance(map_.layout, p) < -2.0f || OnPad(p, 20.0f))
                    << "on a road or the pad";
                const float gap = glm::distance(prev, p);
                // The leg from the start to the first gate is exempt from the spacing limits, but
                // it is still checked for a clear view below.
                if (i > 0) {
                    EXPECT_GE(gap, 40.0f);
                    EXPECT_LE(gap, 150.0f);
                }
                EXPECT_FALSE(BehindABuilding(prev, p));
                // For the default gate width of 14 m this asks for more than 4.5 m of free space
                // round the centre.
                EXPECT_GT(ClearanceM(p), c.checkpointWidthM * 0.5f - 2.5f) << "the gate's posts stand free";
                prev = p;
            }
            // Road guards close other ways; the course never runs through one.
            for (const MapGuard& g : c.roadGuards) {
                // This points to the right of the guard's heading, so a guard facing north runs
                // from west to east. Its two ends lie half its length either way from the middle.
                const glm::vec2 across(Forward(g.pose.yawDeg).y, -Forward(g.pose.yawDeg).x);
                const glm::vec2 e0 = Flat(g.pose.position) - across * (g.lengthM * 0.5f);
                const glm::vec2 e1 = Flat(g.pose.position) + across * (g.lengthM * 0.5f);
                glm::vec2 from = start;
                // Each leg is taken as a straight line from gate to gate, beginning at the start.
                for (const MapPose& cp : c.checkpoints) {
                    EXPECT_FALSE(SegmentsCross(from, Flat(cp.position), e0, e1))
                        << "a guard across the course";
                    EXPECT_GT(glm::distance(Flat(g.pose.position), Flat(cp.position)), 20.0f);
                    from = Flat(cp.position);
                }
                ExpectOnTheGroundInsideTheMap(g.pose.position, "guard");
            }
        }
    }
    // Fails if the kind filter above skips areas that should have been checked.
    EXPECT_EQ(courses, 20);
}

TEST_F(MissionContentTest, DriftTotalsAndTimeLimitsAreWithinReachAndTightenWithTheLevel) {
    for (const MissionArea& a : map_.missionAreas) {
        if (a.kind != MissionKind::Drift && a.kind != MissionKind::TimeRace) continue;
        const auto records = LevelsOf(levels_, a.kind, a.id);
        // Makes it valid to index the records by course below.
        ASSERT_EQ(records.size(), a.courses.size());
        // The high starting value lets the first level pass. It is set again for each area, so
        // areas are not compared with each other.
        float prevSecondsPerMetre = 1e9f;
        for (std::size_t level = 0; level < a.courses.size(); ++level) {
            SCOPED_TRACE(Name(a) + " level " + std::to_string(level + 1));
            const float lengthM = CourseLengthM(a.start, a.courses[level]);
            const MissionLevelRecord& r = records[level];
            if (a.kind == MissionKind::Drift) {
                // At 50 km/h, sliding for 60 % of the time at the low end of 10 m of drift a second.
                const float seconds = lengthM / (50.0f / 3.6f);
                // A 250 m course takes 18 s at 50 km/h; sliding for 60 % of that at 10 m a second
                // allows a target of at most 108 m.
                EXPECT_LE(static_cast<float>(r.driftM), seconds * 0.6f * 10.0f) << lengthM << " m";
                EXPECT_GT(r.driftM, 0);
            } else {
                const float atSixty = lengthM / (60.0f / 3.6f);
                // A 500 m course takes 30 s at 60 km/h, so its limit must be at least 33 s.
                EXPECT_GE(static_cast<float>(r.timeS), atSixty * 1.1f) << lengthM << " m";
                // Courses differ in length, so the limits are compared per metre and not as plain
                // seconds.
                const float secondsPerMetre = static_cast<float>(r.timeS) / lengthM;
                EXPECT_LT(secondsPerMetre, prevSecondsPerMetre) << "the margin tightens";
                prevSecondsPerMetre = secondsPerMetre;
            }
            if (level > 0) {
                EXPECT_GT(r.reward, records[level - 1].reward);
            }
        }
    }
}

TEST_F(MissionContentTest, SmashArenasLieOnOpenGroundWithItemsSpreadAndPointsReachable) {
    int arenas = 0;
    for (const MissionArea& a : map_.missionAreas) {
        if (a.kind != MissionKind::Smash) continue;
        ++arenas;
        const auto records = LevelsOf(levels_, a.kind, a.id);
        ASSERT_EQ(records.size(), a.courses.size());
        for (std::size_t level = 0; level < a.courses.size(); ++level) {
            SCOPED_TRACE(Name(a) + " level " + std::to_string(level + 1));
            const MissionCourse& c = a.courses[level];
            ASSERT_FALSE(c.fence.empty());
            // The fence's extent.
            glm::vec2 lo(1e9f), hi(-1e9f);
            // The extent is a box along the map's axes that grows to take in both ends of each
            // fence piece. It starts inside out, so the first end sets both corners.
            for (const MapGuard& g : c.fence) {
                const glm::vec2 across(Forward(g.pose.yawDeg).y, -Forward(g.pose.yawDeg).x);
                for (float s : {-0.5f, 0.5f}) {
                    const glm::vec2 end = Flat(g.pose.position) + across * (s * g.lengthM);
                    lo = glm::min(lo, end);
                    hi = glm::max(hi, end);
                    EXPECT_GT(RoadDistance(map_.layout, end), 30.0f) << "away from roads";
                }
            }
            // A positive margin shrinks the box on all four sides.
            auto inside = [&](glm::vec2 p, float marginM) {
                return p.x > lo.x + marginM && p.x < hi.x - marginM && p.y > lo.y + marginM &&
                       p.y < hi.y - marginM;
            };
            EXPECT_TRUE(inside(Flat(a.start.position), 3.0f)) << "the car starts inside the fence";
            // Tests the whole box on a 5 m grid and stops at the first blocked point, so one
            // obstacle does not fill the log.
            for (float x = lo.x; x <= hi.x; x += 5.0f)
                for (float z = lo.y; z <= hi.y; z += 5.0f)
                    ASSERT_GT(ClearanceM({x, z}), 0.0f) << "open ground at " << x << ", " << z;
            int plus = 0, minus = 0, plusPoints = 0;
            for (std::size_t i = 0; i < c.smashItems.size(); ++i) {
                const MapSmashItem& item = c.smashItems[i];
                EXPECT_TRUE(inside(Flat(item.position), 5.0f));
                ExpectOnTheGroundInsideTheMap(item.position, "item");
                (item.plus ? plus : minus) += 1;
                plusPoints += item.plus ? item.points : 0;
                // With a single item this stays at the high value and fails the upper limit, so an
                // arena needs at least two.
                float nearest = 1e9f;
                for (std::size_t j = 0; j < c.smashItems.size(); ++j)
                    if (j != i)
                        nearest = std::min(
                            nearest, glm::distance(Flat(item.position), Flat(c.smashItems[j].position)));
                EXPECT_GE(nearest, 20.0f);
                EXPECT_LE(nearest, 40.0f);
                EXPECT_GT(glm::distance(Flat(item.position), Flat(a.start.position)), 12.0f);
            }
            // As the comparison is strict, it also requires at least one plus item.
            EXPECT_LT(minus, plus);
            for (const glm::vec3& b : c.barrels) {
                EXPECT_TRUE(inside(Flat(b), 2.0f));
                ExpectOnTheGroundInsideTheMap(b, "barrel");
            }
            const MissionLevelRecord& r = records[level];
            // The spare 500 points equal two hits at the 250 points a hit assumed below.
            EXPECT_GE(plusPoints, r.points + 500) << "a miss or two still leaves enough";
            // Adding 249 rounds the whole-number division up: 1000 points need 4 hits and 1001
            // need 5. Four hits then ask for a time of at least 10 + 4 x 4 = 26 s.
            const int hits = (r.points + 249) / 250;
            EXPECT_GE(r.timeS, 10 + 4 * hits) << "about 20–40 m a hit at 40 km/h, with margin";
        }
    }
    EXPECT_EQ(arenas, 1);
}

TEST_F(MissionContentTest, TheTrailerWaitsBehindTheStartAndTheBayLiesAheadOnOpenGround) {
    // The default trailer supplies the body length and towbar length from which the hitch position
    // is worked out.
    const TrailerDef trailer;
    int yards = 0;
    for (const MissionArea& a : map_.missionAreas) {
        if (a.kind != MissionKind::Carrier) continue;
        ++yards;
        const auto records = LevelsOf(levels_, a.kind, a.id);
        for (std::size_t level = 0; level < a.courses.size(); ++level) {
            SCOPED_TRACE(Name(a) + " level " + std::to_string(level + 1));
            const MissionCourse& c = a.courses[level];
            const glm::vec2 towbarDir = Forward(c.trailerStart.yawDeg);
            // The trailer's position is the middle of its body, so the hitch lies half the body
            // plus the towbar ahead of it.
            const glm::vec2 hitch = Flat(c.trailerStart.position) +
                                    towbarDir * (trailer.bodySize.z * 0.5f + trailer.towbarLength);
            // Reversing straight back hitches: the car stands 8–10 m ahead, facing away, in line.
            const glm::vec2 toCar = Flat(a.start.position) - hitch;
            // The part of the offset that lies along the towbar; it would be negative if the car
            // stood behind the hitch.
            const float ahead = glm::dot(toCar, towbarDir);
            EXPECT_GE(ahead, 8.0f);
            EXPECT_LE(ahead, 10.0f);
            // As towbarDir has length 1, this cross product is the sideways distance in metres
            // from the towbar's line.
            EXPECT_LT(std::abs(towbarDir.x * toCar.y - towbarDir.y * toCar.x), 0.3f) << "in line";
            // The car has the trailer's heading, so its rear is towards the hitch.
            EXPECT_LT(AngleBetweenDeg(Forward(a.start.yawDeg), towbarDir), 2.0f);
            ExpectOnTheGroundInsideTheMap(c.trailerStart.position, "trailer");
            ExpectOnTheGroundInsideTheMap(c.finishArea.position, "bay");
            // The bay, 60–200 m ahead, faces along the approach.
            const glm::vec2 bay = Flat(c.finishArea.position), from = Flat(c.trailerStart.position);
            EXPECT_GE(glm::distance(bay, from), 60.0f);
            EXPECT_LE(glm::distance(bay, from), 200.0f);
            EXPECT_LT(AngleBetweenDeg(bay - from, towbarDir), 30.0f) << "a gentle path";
            EXPECT_LT(AngleBetweenDeg(Forward(c.finishArea.yawDeg), bay - from), 10.0f);
            EXPECT_NEAR(c.finishAreaSizeM.x, 4.5f, 0.5f);
            EXPECT_NEAR(c.finishAreaSizeM.z, 7.5f, 0.5f);
            // Samples each hundredth of the way and runs a tenth past both ends. On a 100 m path
            // that covers 10 m behind the trailer to 10 m beyond the bay.
            for (int i = -10; i <= 110; ++i) {
                const glm::vec2 p = glm::mix(from, bay, static_cast<float>(i) / 100.0f);
                ASSERT_GT(ClearanceM(p), 6.0f) << "open flat ground at " << p.x << ", " << p.y;
                ASSERT_GT(RoadDistance(map_.layout, p), 8.0f);
            }
            // Levels without a time limit have nothing to compare. For a timed one, 100 m at 25
            // km/h takes 14.4 s, so at least 29.4 s must be allowed.
            if (records[level].timed) {
                const float towing = glm::distance(bay, from) / (25.0f / 3.6f);
                EXPECT_GE(static_cast<float>(records[level].timeS), towing + 15.0f)
                    << "hitching takes a while";
            }
        }
    }
    EXPECT_EQ(yards, 1);
}

}  // namespace
}  // namespace tv::content
