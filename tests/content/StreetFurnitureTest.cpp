// Benches, bins and crates: where the shipped town puts them, and that a resting piece stays exactly
// where it was put until something hits it.
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "content/StreetFurniture.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestEngine.h"

namespace tv::content {
namespace {

// Shares one engine setup between the tests. Asking for PhysicsWorld in the constructor puts that
// request ahead of each test body, so it comes before any collider or body is built.
class StreetFurnitureTest : public test::EngineFixture {
  protected:
    StreetFurnitureTest() { engine().GetService<PhysicsWorld>(); }
    // The slab is 4 m thick and centred at y = -2, so its top is exactly y = 0, the height the
    // pieces are placed at. It reaches 2000 m each way, far enough to lie under the pieces near
    // (-421, -614).
    static void Ground() {
        GameObject& g = GameObject::Create("Ground");
        g.AddComponent<BoxCollider>().size = {4000, 4, 4000};
        g.transform().SetPosition({0, -2, 0});
    }
};

TEST_F(StreetFurnitureTest, TheTownsPiecesStandOnThePavementsClearOfRoadsAndCrossingsFacingTheStreet) {
    MapDataResult r = LoadMapAsset();
    ASSERT_TRUE(r.ok()) << r.error;
    const std::vector<PlacedFurniture> plan = PlanStreetFurniture(r.map);
    int benches = 0, bins = 0, crates = 0;
    for (const PlacedFurniture& p : plan) {
        const glm::vec2 xz{p.position.x, p.position.z};
        // The planned spot has to fall in a strip from 0.5 m to 3 m off the road, so both a piece
        // on the tarmac and one back among the buildings fail.
        const float road = RoadDistance(r.map.layout, xz);
        EXPECT_GT(road, 0.5f) << "on a road at " << xz.x << ", " << xz.y;
        EXPECT_LT(road, 3.0f) << "off the pavement at " << xz.x << ", " << xz.y;
        EXPECT_GT(KeepOutDistance(r.map.layout, xz), 0.5f);
        for (const WorldCrossing& c : r.map.layout.crossings)
            EXPECT_GT(glm::distance(xz, glm::vec2(c.position.x, c.position.z)), 15.0f) << c.name;
        if (p.kind == FurnitureKind::Bench) {
            ++benches;
            // Half a metre in front of the seat is nearer the road than the bench itself.
            const glm::vec3 front = p.position + glm::angleAxis(glm::radians(p.yawDeg), glm::vec3(0, 1, 0)) *
                                                     glm::vec3(0, 0, 0.5f);
            // A point 0.5 m ahead can be at most 0.5 m nearer the road. Asking for more than 0.4 m
            // lets a bench be turned up to about 37° from a straight road, since 0.5 × cos 37° is
            // 0.4.
            EXPECT_LT(RoadDistance(r.map.layout, {front.x, front.z}), road - 0.4f);
        }
        bins += p.kind == FurnitureKind::Bin;
        crates += p.kind == FurnitureKind::Crate;
    }
    EXPECT_GE(benches, 20);
    EXPECT_GE(bins, 20);
    EXPECT_GE(crates, 9);
    // Planning the same map twice must give the same pieces in the same order, compared without
    // tolerance. The sizes are asserted first because the loop indexes both lists with one
    // counter.
    const std::vector<PlacedFurniture> again = PlanStreetFurniture(r.map);
    ASSERT_EQ(again.size(), plan.size());
    for (std::size_t i = 0; i < plan.size(); ++i) EXPECT_EQ(again[i].position, plan[i].position);
}

TEST_F(StreetFurnitureTest, ARestingPieceStaysExactlyPutUntilACarHitsIt) {
    Ground();
    // Far from the origin, where a float's last bit is worth tens of micrometres.
    std::vector<Ref<GameObject>> pieces;
    std::vector<glm::vec3> at;
    for (FurnitureKind kind : {FurnitureKind::Bench, FurnitureKind::Bin, FurnitureKind::Crate}) {
        // The spacing follows the number already built, giving x = -421.3, -418.3 and -415.3. The
        // crate comes last, so it stands at -415.3, where the second crate is stacked below;
        // reordering the kinds would leave that one without its support.
        GameObject& g = BuildFurniture(
            kind, nullptr, {-421.3f + 3.0f * static_cast<float>(pieces.size()), 0, -613.7f}, 33.0f);
        EXPECT_EQ(g.CompareTag(kMovingObjectTag), kind != FurnitureKind::Crate);
        EXPECT_EQ(g.GetComponents<MeshRenderer>().size(), 1u) << "one draw each";
        pieces.emplace_back(g);
        // The position is read back after building, so the later comparison is with what the
        // transform really holds.
        at.push_back(g.transform().position());
    }
    Frames(1);
    GameObject& top = BuildFurniture(FurnitureKind::Crate, nullptr, {-415.3f, kCrateSizeM, -613.7f}, 33.0f);
    const glm::vec3 topAt = top.transform().position();
    Seconds(10.0);
    // The limit is on the squared distance, so it means 10 micrometres. At x = -421 one float step
    // is about 30 micrometres, so even a single last-bit change in x or z fails.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        EXPECT_LT(glm::distance2(pieces[i]->transform().position(), at[i]), 1e-10f) << pieces[i]->name();
    EXPECT_LT(glm::distance2(top.transform().position(), topAt), 1e-10f) << "a crate stacked on another";

    GameObject& car = GameObject::Create("Car");
    // The car's box is 4 m long and starts 5 m behind the bench's position, so its front is 3 m
    // away. At 8 m/s it covers that in under 0.4 s, well within the 1.5 s run.
    car.transform().SetPosition(at[0] + glm::vec3(0, 0.2f, -5));
    car.AddComponent<BoxCollider>().size = {1.8f, 1.2f, 4.0f};
    Rigidbody& body = car.AddComponent<Rigidbody>();
    body.mass = 1300.0f;
    Frames(1);
    body.SetVelocity({0, 0, 8});
    Seconds(1.5);
    EXPECT_GT(glm::distance(pieces[0]->transform().position(), at[0]), 0.3f) << "the bench is pushed away";
}

// Drives ShowFrom by hand with chosen viewpoints. The crate is about 361 m from the first one and
// the bench 10 m, so one goes off while the other stays on.
TEST_F(StreetFurnitureTest, FarPiecesAreSwitchedOffAndComeBackOnRestingWhereTheyStood) {
    Ground();
    auto& streamer = GameObject::Create("StreetFurniture").AddComponent<FurnitureStreamer>();
    Ref<GameObject> near(BuildFurniture(FurnitureKind::Bench, nullptr, {10, 0, 0}, 0));
    Ref<GameObject> far(BuildFurniture(FurnitureKind::Crate, nullptr, {-300.7f, 0, 200.3f}, 15));
    streamer.Add(*near);
    streamer.Add(*far);
    const glm::vec3 farAt = far->transform().position();
    Seconds(0.5);
    streamer.ShowFrom({0, 2, 0});
    EXPECT_TRUE(near->activeSelf());
    EXPECT_FALSE(far->activeSelf());
    // From here the crate is 0.7 m away in x and 100.3 m in z, about 100.3 m in all. At z = 85
    // that grows to 115.3 m, where a piece already on must stay on, so small camera moves don't
    // make it flicker.
    streamer.ShowFrom({-300, 2, 100});  // just inside the distance, measured across the ground
    EXPECT_TRUE(far->activeSelf());
    streamer.ShowFrom({-300, 2, 85});  // out again, but within the slack
    EXPECT_TRUE(far->activeSelf());
    streamer.ShowFrom({0, 2, 0});
    EXPECT_FALSE(near->activeSelf() && far->activeSelf());
    streamer.ShowFrom({-300, 2, 200});
    Seconds(5.0);
    EXPECT_LT(glm::distance2(far->transform().position(), farAt), 1e-10f)
        << "switched on again, it rests exactly";
    // From (-300, 200) the crate is under a metre away and the bench about 369 m, so the crate
    // alone is counted.
    EXPECT_EQ(streamer.activeCount(), 1);

    // A new piece switched off after its first physics step, before it was put to rest.
    GameObject& fresh = BuildFurniture(FurnitureKind::Bench, nullptr, {-290.2f, 0, 190.9f}, 70);
    const glm::vec3 freshAt = fresh.transform().position();
    streamer.Add(fresh);
    // A frame need not contain a physics step, so the loop watches the fixed clock instead of
    // counting frames.
    const double start = engine().time().fixedTime;
    while (engine().time().fixedTime == start) Frames(1);  // exactly one step
    streamer.ShowFrom({0, 2, 0});
    Frames(3);
    streamer.ShowFrom({-300, 2, 200});
    Seconds(2.0);
    EXPECT_LT(glm::distance2(fresh.transform().position(), freshAt), 1e-10f);
    // The frame after Destroy lets the removal take effect. The bench would be 10 m from the next
    // viewpoint and due to be shown, so that call meets the entry of a piece that is gone.
    Destroy(*near);
    Frames(1);
    streamer.ShowFrom({0, 2, 0});  // a removed piece is dropped, nothing crashes
}

}  // namespace
}  // namespace tv::content
