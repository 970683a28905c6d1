// The landmarks' placements file and the land they stand on: the ridge, the coast, the sea.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "content/LandmarkData.h"
#include "content/WorldDressing.h"
#include "content/WorldHills.h"
#include "content/WorldPieces.h"

namespace tv::content {
namespace {

// Half the ground's side in metres: x and z run from -1400 to 1400, the limits the loader also
// names when a position is outside them.
constexpr float kHalf = 1400.0f;

TEST(LandmarkData, TheShippedFilePlacesEveryLandmarkWhereTheMapHasRoomForIt) {
    const LandmarkLoadResult loaded = LoadLandmarksAsset(kHalf);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    const LandmarkPlacements& p = *loaded.placements;
    EXPECT_EQ(p.cranes.size(), 4u);
    EXPECT_GE(p.containerStacks.size(), 4u);
    EXPECT_GE(p.warehouses.size(), 2u);
    EXPECT_EQ(p.hangars.size(), 3u);
    EXPECT_EQ(p.planes.size(), 2u);
    EXPECT_EQ(p.turbines.size(), 10u);
    EXPECT_EQ(p.zeppelinSpawns.size(), 3u);
    // Both may be absent from a valid result, and the lighthouse is dereferenced below, so this
    // has to stop the test.
    ASSERT_TRUE(p.lighthouse && p.windsock);

    // The quay's sea edge is the coast; the cranes stand on it, legs inside it.
    EXPECT_NEAR(p.quay.max.x, CoastLineX(kHalf), 0.01f);
    // The quay is a rectangle on the ground plane, so its y members hold world z.
    EXPECT_EQ(p.quay.min.y, kHarbourZMinM) << "the sand's gap for the quay wall";
    EXPECT_EQ(p.quay.max.y, kHarbourZMaxM);
    for (const LandmarkPose& c : p.cranes) {
        // Together the two checks keep a crane's centre between 20 m and 8 m inside the edge: for
        // an edge at x 1150, above 1130 and up to 1142.
        EXPECT_LE(c.positionXZ.x + 8.0f, p.quay.max.x);
        EXPECT_GT(c.positionXZ.x, p.quay.max.x - 20.0f) << "along the quay's edge";
    }
    for (const LandmarkPose& t : p.turbines) {
        EXPECT_NEAR(t.positionXZ.x, RidgeCrestX(kHalf), 15.0f) << "on the ridge's crest";
        EXPECT_FALSE(InSea(t.positionXZ, kHalf, 7));
    }
    EXPECT_FALSE(InSea(p.lighthouse->positionXZ, kHalf, 7)) << "the lighthouse stands on the headland";
    EXPECT_GT(CoastHeightM(p.lighthouse->positionXZ, kHalf), kSeaLevelM + 2.0f);
    // The y of positionXZ is world z: the hangars form a row near z 1160, about 90 m in z from the
    // runway's start at 1250.
    for (const LandmarkPose& h : p.hangars) EXPECT_NEAR(h.positionXZ.y, 1160.0f, 1.0f);
    EXPECT_NEAR(p.runwayFrom.y, 1250.0f, 1.0f);
    EXPECT_GT(glm::distance(p.runwayFrom, p.runwayTo), 1000.0f);
}

TEST(LandmarkData, ABrokenFileNamesTheFieldAndGivesNoLandmarks) {
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"([1, 2])", "(top): should be an object"},
        {R"({"harbour": {"quay": {"min": [1050], "max": [1150, 300]}}})",
         "harbour.quay.min: should be a list of two numbers"},
        {R"({"harbour": {"cranes": []}})", "harbour.quay: is missing"},
        {R"({"harbour": {"quay": {"min": [1150, -500], "max": [1050, 300]}}})",
         "harbour.quay: min must lie south-west of max"},
        {R"({"windTurbines": {"positions": [{"position": [-1240, 5000]}]}})",
         "windTurbines.positions[0].position[1]: is 5000; it must lie between -1400 and 1400"},
        {R"({"windTurbines": {"minSpeedDeg": 50, "maxSpeedDeg": 20}})",
         "windTurbines.minSpeedDeg: must not be above"},
        {R"({"airfield": {"runway": {"from": [0, 0], "to": [10, 0]}}})", "airfield.runway: 'from' and 'to'"},
        {R"({"airfield": {"runway": {"from": [0, 0], "to": [500, 0]}, "planes": [{"position": [0, 0]}]}})",
         "airfield.planes: needs the two aircraft, not 1"},
        {R"({"harbour": {"quay": {"min": [0, 0], "max": [9, 9]},
             "containerStacks": [{"position": [1, 1], "rows": 0, "columns": 2, "levels": 1}]}})",
         "harbour.containerStacks[0].rows: should be a whole number from 1 to 8"},
        {R"({"harbour": {"quay": {"min": [0, 0], "max": [9, 9]}, "warehouses": [{"position": [1, 1], "sizeM": 4}]}})",
         "harbour.warehouses[0].sizeM: should be a list of three numbers"},
        {R"({"lighthouse": {"position": [1270, 720], "lampHeightM": "tall"}})",
         "lighthouse.lampHeightM: should be a number, not text"},
        {R"({"zeppelin": {"spawnPositions": []}})", "zeppelin.spawnPositions: needs at least one position"},
        {R"({"zeppelin": {"spawnPositions": [[0, 5, 0]]}})", "zeppelin.spawnPositions[0][1]: is 5"},
    };
    // Apart from the first case, each text holds a single section, so an absent section must not
    // be reported ahead of the broken one. The limits show in pairs of cases: a 10 m runway is
    // refused, while a 500 m one gets through to the count of planes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // The texts must be well-formed JSON, because parse throws on a syntax error before
        // ParseLandmarks is reached; only the shape and the values are wrong here.
        const LandmarkLoadResult r =
            ParseLandmarks(nlohmann::json::parse(c.json), "maps/landmarks.json", kHalf);
        EXPECT_FALSE(r.ok());
        // Searching backwards from position 0 can only match at the very start, so this is a
        // "starts with" check on the file name.
        EXPECT_EQ(r.error.rfind("maps/landmarks.json: ", 0), 0u) << r.error;
        // A substring match, so a case may give just the opening of the message, as "is 5" does.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
    // A missing file is reported the same way.
    const LandmarkLoadResult missing = LoadLandmarksAsset(kHalf, "maps/no-such-landmarks.json");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error.find("no-such-landmarks.json"), std::string::npos) << missing.error;
}

// The ridge lies on the west side, so x falls from the foot to the crest: foot + 5 is still on the
// flat, foot - 90 is up the face. The coast is on the east side, where a larger x leads out to
// sea.
TEST(LandmarkLand, TheRidgeRisesSteeplyToItsCrestAndTheCoastMeetsTheSea) {
    const std::uint32_t seed = 7;
    // Several z values, because the height must stay within its limits along the whole ridge and
    // not just at one cross-section.
    for (float z : {-1200.0f, -600.0f, 0.0f, 450.0f, 1300.0f}) {
        SCOPED_TRACE(z);
        EXPECT_LT(EdgeHeightM({RidgeFootX(kHalf) + 5.0f, z}, kHalf, seed), 0.1f)
            << "flat ground before the foot";
        const float crest = EdgeHeightM({RidgeCrestX(kHalf), z}, kHalf, seed);
        EXPECT_GT(crest, 48.0f);
        EXPECT_LT(crest, 72.0f);
        // Steep enough on its face that a car slows: 20 m up within the first 90 m.
        EXPECT_GT(EdgeHeightM({RidgeFootX(kHalf) - 90.0f, z}, kHalf, seed), 20.0f);
    }
    // Harbour: no sand before the quay wall; elsewhere a strip of sand above the water, the sea beyond.
    EXPECT_LT(CoastHeightM({CoastLineX(kHalf) - 4.0f, 0.0f}, kHalf), 0.0f);
    // The same 4 m inland as the harbour check above, but at z 1000, outside the quay's stretch,
    // where the sand must stand above the water.
    EXPECT_GT(CoastHeightM({CoastLineX(kHalf) - 4.0f, 1000.0f}, kHalf), kSeaLevelM);
    EXPECT_FALSE(InSea({CoastLineX(kHalf) - 5.0f, 1000.0f}, kHalf, seed));
    EXPECT_TRUE(InSea({CoastLineX(kHalf) + 30.0f, 1000.0f}, kHalf, seed));
    // At the quay the water has to begin within 5 m of the coast line, while the sandy stretch is
    // only tested 30 m out.
    EXPECT_TRUE(InSea({CoastLineX(kHalf) + 5.0f, -100.0f}, kHalf, seed)) << "off the quay";
    EXPECT_TRUE(InSea({kHalf + 200.0f, 0.0f}, kHalf, seed));
    EXPECT_FALSE(InSea({0.0f, 0.0f}, kHalf, seed));
    // Beyond the ground's north edge the hills go under the sea before the coast's line.
    EXPECT_TRUE(InSea({CoastLineX(kHalf) + 10.0f, kHalf + 100.0f}, kHalf, seed));
    // Still 100 m past the north edge, but 400 m inland of the coast line, where the hills must be
    // dry land.
    EXPECT_FALSE(InSea({CoastLineX(kHalf) - 400.0f, kHalf + 100.0f}, kHalf, seed));
}

// Two separately built meshes meet at x = -1400. The test indexes the hills' edge vertices by z,
// then looks up each ridge edge vertex and compares heights, since any difference would show as a
// gap.
TEST(LandmarkLand, TheRidgeAndTheHillsBeyondItShareTheirEdge) {
    const std::uint32_t seed = 7;
    const std::shared_ptr<Mesh> ridge = BuildRidge(kHalf, seed);
    const std::vector<HillPiece> hills = BuildHillRing(kHalf, kHillBandM, seed);
    ASSERT_EQ(hills.size(), 4u);
    std::map<long, float> west;  // z × 10 → height, at the ground's west edge
    for (glm::vec3 p : hills[3].mesh->positions) {
        // The hill mesh is stored relative to its piece's position, so the offset is added before
        // comparing; the ridge's vertices are used as they are.
        p += hills[3].position;
        // The key is z in whole tenths of a metre, so tiny float differences still match: 12.34
        // and 12.31 both become 123. Two vertices within one tenth would overwrite each other.
        if (std::abs(p.x + kHalf) < 0.01f) west[std::lround(p.z * 10)] = p.y;
    }
    int shared = 0;
    for (glm::vec3 p : ridge->positions) {
        if (std::abs(p.x + kHalf) > 0.01f) continue;
        auto it = west.find(std::lround(p.z * 10));
        // A ridge vertex with no hill vertex at its z is passed over, so the spacing along the
        // edge need not be identical.
        if (it == west.end()) continue;
        ++shared;
        EXPECT_NEAR(it->second, p.y, 1e-3f) << "a crack at z " << p.z;
    }
    // Without this the test would pass with nothing compared, for example if one mesh stopped
    // short of the edge.
    EXPECT_GT(shared, 100);
}

}  // namespace
}  // namespace tv::content
