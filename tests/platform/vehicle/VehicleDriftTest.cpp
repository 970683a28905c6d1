/*
 * Checks how the drift and normal presets behave when a car is thrown sideways. Most slides are
 * played by RunDrift, which drives a launched car with scripted hands and returns the figures to
 * judge; the others set the inputs directly and watch driftAngle. In each case the car is spawned,
 * stepped once, launched to its entry speed and stepped again before the manoeuvre starts.
 * HeldRuns sweeps 27 variants, so a preset is judged on a range of entries and not on one lucky
 * slide.
 */
#include <cmath>

#include "DriftPlayer.h"

namespace tv {
namespace {

using test::DriftResult;
using test::DriftRun;
using test::VehicleFixture;

class VehicleDriftTest : public VehicleFixture {
  protected:
    DriftResult Run(int preset, DriftRun run, float x = 0.0f) {
        VehicleController& c = Car({x, 0, -1500});
        c.SetBehavior(preset);
        Step(1);
        Launch(c, run.entryKmh);
        Step(1);
        // The result is a plain copy of figures, so it outlives the car destroyed on the next
        // line.
        DriftResult r = test::RunDrift(*this, c, run);
        Destroy(c.gameObject());
        return r;
    }
    // 27 runs: entry 50/60/70 km/h, flick 0.3/0.5/0.7 s, target 25/30/35 degrees.
    int HeldRuns(int preset, float* shortest = nullptr) {
        int held = 0, idx = 0;
        float least = 1e9f;
        for (float v : {50.0f, 60.0f, 70.0f}) {
            for (float flick : {0.3f, 0.5f, 0.7f}) {
                for (float target : {25.0f, 30.0f, 35.0f}) {
                    DriftRun run;
                    run.entryKmh = v;
                    run.flickSeconds = flick;
                    run.targetDeg = target;
                    // Each run gets its own lane 60 m from the last, from x = -800 for the first
                    // to 760 for the 27th.
                    DriftResult r = Run(preset, run, (idx++) * 60.0f - 800.0f);
                    // A run counts as held only with 5 s on end inside the slip band. Spinning is
                    // a failure for either preset, even where no held slide is expected.
                    if (r.longestHoldSeconds >= 5.0f && !r.spun) ++held;
                    least = std::min(least, r.longestHoldSeconds);
                    EXPECT_FALSE(r.spun)
                        << "preset " << preset << " v " << v << " flick " << flick << " target " << target;
                }
            }
        }
        if (shortest) *shortest = least;
        return held;
    }
};

TEST_F(VehicleDriftTest, DriftPresetHoldsEveryScriptedSlide) {
    Ground();
    float shortest = 0.0f;
    EXPECT_EQ(HeldRuns(kBehaviorDrift, &shortest), 27);
    // Stricter than the 5 s that HeldRuns counts: the worst of the 27 runs must also pass 7 s.
    EXPECT_GT(shortest, 7.0f);
}

TEST_F(VehicleDriftTest, NormalPresetHoldsNoSlide) {
    Ground();
    EXPECT_EQ(HeldRuns(kBehaviorNormal), 0);
}

TEST_F(VehicleDriftTest, HandbrakeTurnDriftsInDriftPresetAndRecoversInNormal) {
    Ground();
    DriftRun run;  // 60 km/h, 0.5 s flick, 30 degrees
    DriftResult drift = Run(kBehaviorDrift, run, -50.0f);
    EXPECT_GT(drift.driftingSeconds, 5.0f);
    EXPECT_GT(drift.longestSkidRun, 50);  // the skid hook fires step after step
    EXPECT_GT(drift.longestHoldSeconds, 8.0f);

    // Normal preset, hands off after the flick: grip comes back.
    VehicleController& c = Car({50, 0, -1500});
    Step(1);
    Launch(c, 60.0f);
    Step(1);
    int skid = 0;
    c.onSkidSegment = [&](VehicleWheel&, const SkidSegment& s) {
        ++skid;
        EXPECT_GT(s.intensity, 0.0f);
    };
    c.input.steer = -1.0f;
    c.input.handbrake = 1.0f;
    // 25 steps are 0.5 s, the same flick length as in the scripted run above.
    Step(25);
    EXPECT_GT(skid, 0);
    c.input = {};
    float peak = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Step();
        peak = std::max(peak, std::fabs(c.driftAngle));
    }
    // The slip may still grow for a moment after release, so the peak gets a wider limit than the
    // angle left after 2 s.
    EXPECT_LT(peak, 30.0f);
    EXPECT_LT(std::fabs(c.driftAngle), 5.0f);
    EXPECT_FALSE(c.driftingNow);
}

TEST_F(VehicleDriftTest, HandsOffSlideSettlesWithoutSpinning) {
    Ground();
    DriftRun run;
    // With both times equal the player's steering phase is empty, and RunDrift sends neutral
    // controls for the remaining 3.5 s.
    run.playSeconds = run.flickSeconds;  // let go right after the flick
    run.totalSeconds = 4.0f;
    VehicleController& c = Car({0, 0, -1500});
    c.SetBehavior(kBehaviorDrift);
    Step(1);
    Launch(c, 60.0f);
    Step(1);
    DriftResult r = test::RunDrift(*this, c, run);
    EXPECT_FALSE(r.spun);
    EXPECT_LT(std::fabs(c.driftAngle), 5.0f);
}

TEST_F(VehicleDriftTest, PowerOverStartsASlideOnlyInDriftPreset) {
    Ground();
    // Indexed by the preset's own value, so both constants must lie in 0 to 2.
    float peak[3] = {0, 0, 0};
    for (int preset : {kBehaviorNormal, kBehaviorDrift}) {
        // The first car is not destroyed, so the preset's value also sets the two apart sideways.
        VehicleController& c = Car({preset * 40.0f, 0, -1500});
        c.SetBehavior(preset);
        Step(1);
        Launch(c, 40.0f);
        Step(1);
        c.input.throttle = 1.0f;
        c.input.steer = -1.0f;
        for (int i = 0; i < 75; ++i) {
            Step();
            peak[preset] = std::max(peak[preset], std::fabs(c.driftAngle));
        }
    }
    // 15 degrees is also where RunDrift starts to count a slide. Both cars get the same 1.5 s of
    // full throttle and steer, so only the preset differs.
    EXPECT_GT(peak[kBehaviorDrift], 15.0f);
    EXPECT_LT(peak[kBehaviorNormal], 15.0f);
}

}  // namespace
}  // namespace tv
