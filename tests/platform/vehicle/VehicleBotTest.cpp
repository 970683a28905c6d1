/*
 * Puts a VehicleBot on a car, gives it an order and checks where the car went: round a lap, round
 * a ring, onto points to ram, and backwards onto a trailer that it then tows into a bay. Each
 * order is given before Run, which steps the physics until the bot reports finished or the time is
 * up, and can call a lambda after each step to sample the car. The verdicts rest on those samples
 * and on the car's state afterwards. The trailer test keeps one car and bot for all its cases, so
 * each case starts where the last one ended.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "VehicleFixture.h"

namespace tv {
namespace {

using test::VehicleFixture;

class VehicleBotTest : public VehicleFixture {
  protected:
    // Steps until the bot is done or the time runs out; `each` sees every step. Returns seconds used.
    float Run(VehicleBot& bot, float maxSeconds, const std::function<void()>& each = {}) {
        const float dt = static_cast<float>(Time::kFixedDeltaTime);
        float t = 0.0f;
        // A bot that is already finished gives 0 seconds and `each` is not called. Running out of
        // time is not an error here, so callers that need the order completed must check
        // finished() themselves.
        for (; t < maxSeconds && !bot.finished(); t += dt) {
            Step();
            if (each) each();
        }
        return t;
    }
    // Height is dropped so that the car's ride height does not count as distance from a point on
    // the route.
    static float Planar(glm::vec3 a, glm::vec3 b) {
        glm::vec3 d = a - b;
        d.y = 0.0f;
        return glm::length(d);
    }
};

// A lap with a hairpin, a fast kink and two right angles.
const std::vector<glm::vec3> kLap = {{0, 0, 80},  {40, 0, 130}, {100, 0, 130}, {100, 0, 40},
                                     {60, 0, 60}, {30, 0, 0},   {0, 0, 0}};

TEST_F(VehicleBotTest, FollowsAndDriftsThroughGatesWithinTheirRadius) {
    Ground();
    struct Case {
        bool drift;
        float kmh;
    };
    for (Case k : {Case{false, 80.0f}, Case{true, 70.0f}}) {
        SCOPED_TRACE(k.drift ? "drift" : "grip");
        VehicleController& c = Car({k.drift ? 600.0f : -600.0f, 0, -1500});
        if (k.drift) c.SetBehavior(kBehaviorDrift);
        // The lap is laid out from where the car really stands, so the same points serve both
        // spawn places.
        glm::vec3 origin = c.transform().position();
        std::vector<glm::vec3> route;
        for (glm::vec3 p : kLap) route.push_back(origin + p);
        route.insert(route.end(), route.begin(), route.end());  // two laps
        VehicleBot& bot = c.gameObject().AddComponent<VehicleBot>();
        // The same radius goes to the bot and to the check below, so the bot is held to the gate
        // size it was given.
        const float gate = 7.0f;
        if (k.drift)
            bot.DriftThrough(route, k.kmh, gate);
        else
            bot.Follow(route, k.kmh, gate, false);
        // Starts huge so that the first sample replaces it. The minimum is kept over the whole
        // run, so it proves that each point was approached, not in which order.
        std::vector<float> nearest(route.size(), 1e9f);
        int passed = 0;
        float t = Run(bot, 180.0f, [&] {
            for (std::size_t i = 0; i < route.size(); ++i)
                nearest[i] = std::min(nearest[i], Planar(c.transform().position(), route[i]));
            passed = std::max(passed, bot.currentPoint);
        });
        ASSERT_TRUE(bot.finished()) << "stuck at point " << bot.currentPoint << " after " << t << " s";
        for (std::size_t i = 0; i < route.size(); ++i) EXPECT_LT(nearest[i], gate) << "point " << i;
        // Metres per second times 60: 500 drift metres in 120 s would give 250 a minute, above the
        // 150 asked of the drift run. The grip run has no such limit.
        float perMinute = bot.driftMeters() / t * 60.0f;
        std::printf("[ figures ] %s: two laps in %.1f s, %.0f drift m/min\n", k.drift ? "drift" : "grip", t,
                    perMinute);
        if (k.drift) {
            EXPECT_GT(perMinute, 150.0f);
        }
        Destroy(c.gameObject());
        Step(1);
    }
}

// Round a turning circle of a 10 m road: the slides pay drift metres and the car keeps to the road.
TEST_F(VehicleBotTest, DriftsRoundARingAndKeepsToIt) {
    Ground();
    VehicleController& c = Car({0, 0, 0});
    c.SetBehavior(kBehaviorDrift);
    const float radius = 28.0f;
    // The centre lies one radius to the +X side, which puts the car on the circle from the start,
    // at angle pi seen from the centre.
    const glm::vec3 centre = c.transform().position() + glm::vec3(radius, 0, 0);
    std::vector<glm::vec3> ring;
    for (int k = 1; k <= 16; ++k) {
        // Steps of 22.5 degrees onward from the car's own place. For k = 1 the angle is 202.5
        // degrees and the point lies at about (-25.9, 0, 10.7) from the centre, while the car is
        // at (-28, 0, 0). k = 16 closes the circle at the start.
        float a = 3.14159265f + static_cast<float>(k) * 0.39269908f;
        ring.push_back(centre + radius * glm::vec3(std::cos(a), 0.0f, -std::sin(a)));
    }
    VehicleBot& bot = c.gameObject().AddComponent<VehicleBot>();
    bot.DriftRound(ring, centre, 45.0f);
    bot.ringBand = 2.0f;
    float worst = 0.0f, t = 0.0f;
    Run(bot, 60.0f, [&] {
        t += static_cast<float>(Time::kFixedDeltaTime);
        // The first 3 s are left out so that getting into the slide does not count against the
        // line. The lambda keeps its own clock because Run's is local to it.
        if (t > 3.0f) worst = std::max(worst, std::fabs(Planar(c.transform().position(), centre) - radius));
    });
    std::printf("[ figures ] drift ring: %.0f drift m in 60 s, %.1f m off the line at worst\n",
                bot.driftMeters(), worst);
    EXPECT_GT(bot.driftMeters(), 100.0f);
    // 5 m is half the road's width, measured from the car's position and not from its corners.
    EXPECT_LT(worst, 5.0f);
}

TEST_F(VehicleBotTest, StopsOnTheLastPointAndRamsPointsAheadAndBeside) {
    Ground();
    VehicleController& c = Car({0, 0, 0});
    VehicleBot& bot = c.gameObject().AddComponent<VehicleBot>();
    // The final argument is true here, where the car must come to rest at the end; the lap above
    // passes false.
    bot.Follow({{0, 0, 40}, {30, 0, 60}}, 50.0f, 5.0f, true);
    Run(bot, 40.0f);
    ASSERT_TRUE(bot.finished());
    Step(100);
    EXPECT_LT(c.speed, 0.5f);
    EXPECT_LT(Planar(c.transform().position(), {30, 0, 60}), 2.5f);

    // Targets ahead at an angle, right beside the car (too tight to turn onto), and behind it.
    glm::vec3 fwd = c.transform().forward(), right = c.transform().right();
    glm::vec3 here = c.transform().position();
    for (glm::vec3 offset : {fwd * 30.0f + right * 15.0f, right * 4.0f + fwd * 1.0f, -fwd * 20.0f}) {
        glm::vec3 target = c.transform().position() + offset;
        bot.RamPoint(target, 40.0f);
        float hitKmh = 0.0f;
        float nearest = 1e9f;
        Run(bot, 30.0f, [&] {
            // Turned into the car's own axes, x is sideways and z lengthwise. A target at x 1.5, z
            // 3.0 is 0.6 m past the side and 0.8 m past the nose, so 1.0 m away; one inside the
            // footprint gives 0.
            glm::vec3 local = glm::inverse(c.transform().rotation()) * (target - c.transform().position());
            // Distance from the point to the car's footprint (1.8 x 4.4 m).
            float dx = std::max(0.0f, std::fabs(local.x) - 0.9f),
                  dz = std::max(0.0f, std::fabs(local.z) - 2.2f);
            nearest = std::min(nearest, std::sqrt(dx * dx + dz * dz));
            // Overwritten at each step, so it ends up as the speed at the step on which the run
            // stopped.
            hitKmh = c.speed;
        });
        EXPECT_TRUE(bot.finished());
        EXPECT_LT(nearest, 0.5f);
        EXPECT_GT(hitKmh, 5.0f);  // driven onto it, not crept up to
        Step(100);
    }
    (void)here;
}

TEST_F(VehicleBotTest, BacksOntoATrailerAndTowsItIntoABay) {
    Ground();
    VehicleController& car =
        VehicleRegistry::Get().Spawn(DefaultVehicleDef(), {0, 0, 0}, glm::quat(1, 0, 0, 0), true, true, true);
    VehicleBot& bot = car.gameObject().AddComponent<VehicleBot>();
    struct Case {
        glm::vec3 trailerAt;
        float trailerYawDeg;
    };
    // Straight behind in line (how a level starts); in front to the side at an angle; behind the car
    // facing across.
    for (Case k : {Case{{0, 0, -8}, 0.0f}, Case{{25, 0, 30}, 60.0f}, Case{{-10, 0, -35}, -90.0f}}) {
        SCOPED_TRACE(k.trailerYawDeg);
        GameObject& troot = GameObject::Create("trailer");
        glm::quat yaw = glm::angleAxis(glm::radians(k.trailerYawDeg), glm::vec3(0, 1, 0));
        // The offset is added along the world axes to wherever the car stands now.
        troot.transform().SetPositionAndRotation(car.transform().position() + k.trailerAt, yaw);
        TrailerLink& link = BuildTrailer(TrailerDef{}, troot);
        Step(2);
        glm::vec3 hitch = troot.transform().TransformPoint(link.hitchPoint);
        // The bot gets the hitch in world space and the trailer's heading, so it can arrive in
        // line as well as in place.
        bot.ReverseTo(hitch, troot.transform().forward());
        float t = Run(bot, 90.0f);
        ASSERT_TRUE(bot.finished()) << "no hitch after " << t << " s";
        EXPECT_LT(bot.hitchError(), 0.5f);
        Step(2);
        // Nothing in the test couples the two; the link has to attach by itself during the steps
        // once the car is close enough.
        ASSERT_TRUE(link.isAttached());
        std::printf("[ figures ] hitched in %.1f s, hitch error %.2f m\n", t, bot.hitchError());

        // The bay: 4.5 x 7.5 m, 40 m away, across the way the car faces.
        glm::vec3 fwd = car.transform().forward(), right = car.transform().right();
        glm::vec3 bay = car.transform().position() + fwd * 40.0f + right * 25.0f;
        glm::vec3 bayAxis = right;
        TrailerDef def;
        // Distance from the trailer body's centre forward to the car's origin when both are in
        // line. The hitch sits behind the origin, hence the minus: with a hitch at z -2, a 1 m
        // towbar and a 4 m body it would be 2 + 1 + 2 = 5 m.
        float carAhead = -link.carHitchPoint.z + def.towbarLength + def.bodySize.z * 0.5f;
        // The target is moved past the bay by that distance, so that the trailer behind the car,
        // not the car, ends up centred in it.
        bot.TowTo(bay + bayAxis * carAhead, bayAxis);
        float topKmh = 0.0f;
        t = Run(bot, 120.0f, [&] { topKmh = std::max(topKmh, car.speed); });
        ASSERT_TRUE(bot.finished()) << "not parked after " << t << " s";
        Step(50);
        EXPECT_LE(topKmh, 25.5f);
        // All four corners of the trailer's body inside the bay.
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                glm::vec3 corner = troot.transform().TransformPoint(
                    {sx * def.bodySize.x * 0.5f, 0.0f, sz * def.bodySize.z * 0.5f});
                glm::vec3 d = corner - bay;
                // Half the bay's length along its axis, then half its width across it. The cross
                // product with up gives the horizontal direction at right angles to the axis.
                EXPECT_LT(std::fabs(glm::dot(d, bayAxis)), 3.75f) << sx << "," << sz;
                EXPECT_LT(std::fabs(glm::dot(d, glm::cross(glm::vec3(0, 1, 0), bayAxis))), 2.25f)
                    << sx << "," << sz;
            }
        // Car and trailer must end nearly straight, with less than 8 degrees between their
        // headings.
        EXPECT_GT(glm::dot(troot.transform().forward(), car.transform().forward()),
                  std::cos(glm::radians(8.0f)));
        std::printf("[ figures ] parked in %.1f s, top %.1f km/h\n", t, topKmh);
        link.DetachTrailer();
        Destroy(troot);
        // Drives clear of the spot before the next trailer is built. The result is not checked, as
        // this is only preparation.
        bot.Follow({car.transform().position() + car.transform().forward() * 15.0f}, 20.0f, 3.0f, true);
        Run(bot, 20.0f);
    }
}

}  // namespace
}  // namespace tv
