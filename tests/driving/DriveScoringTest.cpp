// The drive scoring rule on its own: frames of skid or airtime cash and meter readings in, payouts,
// records and banner content out. No scene, no widgets.
#include <gtest/gtest.h>

#include <map>

#include "driving/DriveScoring.h"

namespace tv::test {
namespace {

// The frame time handed to the rule as dt; Wait also uses it to turn seconds into frames.
constexpr float kFrame = 1.0f / 60.0f;

// One frame of the table: cash the hooks report, metres the meter gains, and what else happened.
struct Step {
    // The tables fill these fields by position: {10, 5.0f, 0, 1.0f} is ten frames of 5 skid cash,
    // no airtime cash and 1 m of drift. Changing the field order changes the meaning of the rows.
    int frames = 1;
    float skidCash = 0.0f;  // per frame
    float airCash = 0.0f;
    float driftMetres = 0.0f;  // per frame
    float jumpMetres = 0.0f;
    bool reset = false;  // on the first of these frames
};

struct Totals {
    int driftCash = 0;
    int jumpCash = 0;
    std::vector<ScoreRecord> records;
    int opened = 0;
    // Keeps the last content after the banner has closed, so a test can still read it; opened
    // tells whether that content opened the banner or updated it.
    std::optional<ScoreBanner> lastBanner;
};

// Drives the rule as the drive manager does: the meters follow the rule's answer, and the banner is on
// screen from the frame it opens to the frame it closes.
class ScoringRun {
  public:
    // Plays the saved bests. Take writes new records here, so a later slide or jump in the same
    // run is measured against them.
    std::map<ScoreKind, int> saved;
    // No entry gives nullopt, not 0, so the rule can tell a first record from a beaten one. The
    // lambda holds this, so a copied run would go on reading the first run's map.
    DriveScoring scoring{[this](ScoreKind k) -> std::optional<int> {
        auto it = saved.find(k);
        return it == saved.end() ? std::nullopt : std::optional<int>(it->second);
    }};
    // Flags that hold for a whole run, such as testDrive. Run copies it per frame and fills in the
    // time, the meters, the banner state and the reset.
    ScoreSample base;
    float drift = 0.0f;
    float jump = 0.0f;
    bool shown = false;
    Totals totals;

    ScoringRun() {
        // Past the start holds, as the manager is when a player first slides.
        scoring.drift.holdLeft = scoring.jump.holdLeft = 0.0f;
    }

    void Run(const std::vector<Step>& steps) {
        for (const Step& st : steps)
            for (int i = 0; i < st.frames; ++i) {
                // The hooks are called before Step, and not at all for zero cash, so a quiet frame
                // reports neither skid nor airtime to the rule.
                if (st.skidCash > 0.0f) scoring.AddSkid(st.skidCash);
                if (st.airCash > 0.0f) scoring.AddAirtime(st.airCash);
                drift += st.driftMetres;
                jump += st.jumpMetres;
                ScoreSample s = base;
                s.dt = kFrame;
                s.driftMeters = drift;
                s.jumpMeters = jump;
                // What the previous frame's answer left on screen, since Take runs after Step.
                s.bannerShown = shown;
                s.reset = st.reset && i == 0;
                Take(scoring.Step(s));
            }
    }
    // Quiet frames: no cash, no metres.
    void Wait(float seconds) { Run({{static_cast<int>(seconds / kFrame)}}); }

  private:
    void Take(const ScoreFrame& f) {
        // The rule may change the meters, for instance to clear one when the other kind's banner
        // opens, so its answer replaces the running sums.
        drift = f.driftMeters;
        jump = f.jumpMeters;
        for (const ScorePayout& p : f.payouts)
            (p.kind == ScoreKind::Drift ? totals.driftCash : totals.jumpCash) += p.cash;
        if (f.record) {
            totals.records.push_back(*f.record);
            // Saved whether or not the record is to be shown.
            saved[f.record->kind] = f.record->meters;
        }
        // Closing comes before opening, so a frame that does both ends with the banner on screen.
        if (f.bannerClosed) shown = false;
        if (f.banner) {
            totals.opened += f.banner->opened ? 1 : 0;
            shown = true;
            totals.lastBanner = f.banner;
        }
    }
};

TEST(DriveScoring, SequencesPayTheirCashAndKeepTheirRecords) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int driftCash, jumpCash;
        // Compared with the first record of the run; nullopt means that the run must set none.
        std::optional<ScoreRecord> record;
        std::optional<int> savedJumpBefore = std::nullopt;
    };
    // Payment needs more than 50 pending cash, and fractions are dropped: 10 x 5 + 7.5 = 57.5 pays
    // 57. A drift banner starts at 25 m on the frame the cash passes 50. At 1 a frame that is
    // frame 51 of 100, leaving 49 frames of 4 m, so 221 m; at 2 a frame it is frame 26 of 40,
    // leaving 14 frames of 2 m, so 53 m.
    const Case cases[] = {
        {"a short slide of 50 cash or less pays nothing", {{10, 5.0f, 0, 1.0f}}, 0, 0, std::nullopt},
        {"what stays pending adds to the next slide",
         {{10, 5.0f, 0, 1.0f}, {60}, {1, 7.5f}},
         57,
         0,
         std::nullopt},
        {"a slide over 50 that never reaches 25 m pays but opens no banner",
         {{10, 6.0f, 0, 2.0f}},
         60,
         0,
         std::nullopt},
        {"a long drift pays its cash and is a first record",
         {{100, 1.0f, 0, 4.0f}},
         100,
         0,
         ScoreRecord{ScoreKind::Drift, 25 + 49 * 4, true}},
        {"a jump pays and is a first record",
         {{30, 0, 3.0f, 0, 0.5f}},
         0,
         90,
         ScoreRecord{ScoreKind::Jump, 15, true}},
        {"a jump of 5 m or less opens no banner and keeps no record",
         {{10, 0, 6.0f, 0, 0.5f}},
         0,
         60,
         std::nullopt},
        {"a jump short of the saved best is paid but not a record",
         {{30, 0, 3.0f, 0, 0.5f}},
         0,
         90,
         std::nullopt,
         20},
        {"a jump that beats the saved best is one",
         {{30, 0, 3.0f, 0, 0.5f}},
         0,
         90,
         ScoreRecord{ScoreKind::Jump, 15, true},
         14},
        {"a reset mid-air pays nothing and keeps no record",
         {{20, 0, 3.0f, 0, 0.5f}, {1, 0, 0, 0, 0, true}},
         0,
         0,
         std::nullopt},
        {"a drift cut short by a reset is still paid: the car slid those metres",
         {{40, 2.0f, 0, 2.0f}, {1, 0, 0, 0, 0, true}},
         80,
         0,
         ScoreRecord{ScoreKind::Drift, 25 + 14 * 2, true}},
        {"a drift interrupted by a crash pays before the next slide adds to it",
         {{40, 2.0f, 0, 2.0f}, {30}, {40, 2.0f, 0, 2.0f}},
         160,
         0,
         ScoreRecord{ScoreKind::Drift, 25 + 14 * 2, true}},
    };
    for (const Case& c : cases) {
        ScoringRun run;
        if (c.savedJumpBefore) run.saved[ScoreKind::Jump] = *c.savedJumpBefore;
        run.Run(c.steps);
        // Payment waits for the slide or jump to be over for a while, so quiet frames must follow
        // before the totals are read.
        run.Wait(2.0f);
        EXPECT_EQ(run.totals.driftCash, c.driftCash) << c.name;
        EXPECT_EQ(run.totals.jumpCash, c.jumpCash) << c.name;
        // A row with two slides may set a record in both, hence the limit of two; the first is the
        // one compared.
        ASSERT_LE(run.totals.records.size(), 2u) << c.name;
        if (!c.record) {
            EXPECT_TRUE(run.totals.records.empty()) << c.name;
            continue;
        }
        ASSERT_FALSE(run.totals.records.empty()) << c.name;
        const ScoreRecord& r = run.totals.records.front();
        EXPECT_EQ(r.kind, c.record->kind) << c.name;
        EXPECT_EQ(r.meters, c.record->meters) << c.name;
        EXPECT_EQ(r.show, c.record->show) << c.name;
        EXPECT_FALSE(run.scoring.bannerOpen) << c.name;
    }
}

TEST(DriveScoring, TheBannerOpensAtTwentyFiveMetresAndFollowsTheDriftBand) {
    ScoringRun run;
    // The metres are already past 25 here, so the missing cash is what keeps the banner shut.
    run.Run({{1, 30.0f, 0, 30.0f}});
    EXPECT_FALSE(run.totals.lastBanner) << "30 pending cash is not over 50";
    run.Run({{1, 30.0f, 0, 5.0f}});
    ASSERT_TRUE(run.totals.lastBanner);
    EXPECT_TRUE(run.totals.lastBanner->opened);
    EXPECT_EQ(run.totals.lastBanner->meters, 25.0f) << "it opens at its threshold, not at the 35 m slid";
    EXPECT_FLOAT_EQ(run.totals.lastBanner->pendingCash, 60.0f);
    EXPECT_STREQ(run.totals.lastBanner->rating.wordKey, "Good");
    // The meter was set to 25 on opening, so ten frames of 30 m give 25 + 300 = 325.
    run.Run({{10, 1.0f, 0, 30.0f}});
    EXPECT_FALSE(run.totals.lastBanner->opened);
    EXPECT_EQ(run.totals.lastBanner->meters, 325.0f);
    EXPECT_EQ(run.totals.lastBanner->rating.background, RatingBackground::Yellow);
    EXPECT_EQ(run.totals.opened, 1);
    EXPECT_EQ(run.totals.driftCash, 0) << "nothing is paid while the car still slides";
}

TEST(DriveScoring, AJumpBannerDropsPendingDriftCashAndTheDriftBannerDropsJumpCash) {
    ScoringRun run;
    // The 40 drift cash is too little to pay and stays pending. The jump then collects 10 x 6 = 60
    // over 10 m, enough to open its banner, and the drift cash and metres are cleared.
    run.Run({{1, 40.0f, 0, 10.0f}, {10, 0, 6.0f, 0, 1.0f}});
    ASSERT_TRUE(run.totals.lastBanner);
    EXPECT_EQ(run.totals.lastBanner->kind, ScoreKind::Jump);
    EXPECT_EQ(run.scoring.drift.pendingCash, 0.0f);
    EXPECT_EQ(run.drift, 0.0f);
    run.Wait(2.0f);
    EXPECT_EQ(run.totals.jumpCash, 60);
    EXPECT_EQ(run.totals.driftCash, 0);

    ScoringRun other;
    // The same the other way round: 40 jump cash is pending when a slide of 60 cash and 30 m opens
    // the drift banner.
    other.Run({{1, 0, 40.0f, 0, 3.0f}, {1, 60.0f, 0, 30.0f}});
    ASSERT_TRUE(other.totals.lastBanner);
    EXPECT_EQ(other.totals.lastBanner->kind, ScoreKind::Drift);
    EXPECT_EQ(other.scoring.jump.pendingCash, 0.0f);
    EXPECT_EQ(other.jump, 0.0f);
}

TEST(DriveScoring, ATestDriveKeepsNoRecordAndACameraShotHidesTheJumpRecord) {
    ScoringRun drive;
    drive.base.testDrive = true;
    // The same slide as the long drift in the table, which does set a record outside a test drive.
    drive.Run({{100, 1.0f, 0, 4.0f}});
    drive.Wait(2.0f);
    EXPECT_EQ(drive.totals.driftCash, 100);
    EXPECT_TRUE(drive.totals.records.empty());

    ScoringRun shot;
    shot.base.jumpCamera = true;
    shot.base.jumpCameraShot = true;
    shot.Run({{30, 0, 3.0f, 0, 0.5f}});
    shot.Wait(2.0f);
    ASSERT_EQ(shot.totals.records.size(), 1u);
    EXPECT_FALSE(shot.totals.records[0].show) << "saved, not shown";
    EXPECT_EQ(shot.totals.records[0].meters, 15);
}

TEST(DriveScoring, ASpeedCameraResultPaysPendingCashOnTheNextFrame) {
    ScoringRun run;
    // Both amounts are over 50, but with no metres no banner opens. The single frame that follows
    // is too short for the usual wait, so the camera result is what brings the payment on.
    run.Run({{1, 60.0f, 70.0f}});
    run.base.speedCameraResult = true;
    run.Run({{1}});
    EXPECT_EQ(run.totals.driftCash, 60);
    EXPECT_EQ(run.totals.jumpCash, 70);
}

TEST(DriveScoring, AJumpCameraTakesThePaidJumpAsItsResult) {
    DriveScoring scoring;
    scoring.jump.holdLeft = 0.0f;
    scoring.AddAirtime(80.0f);
    // One step of a whole second uses up the hold, so the first Step waits and the second pays.
    ScoreSample s{.dt = 1.0f, .jumpMeters = 12.5f, .jumpCamera = true, .jumpCameraShot = true};
    ScoreFrame hold = scoring.Step(s);
    EXPECT_TRUE(hold.payouts.empty()) << "the hold runs first";
    ScoreFrame paid = scoring.Step(s);
    ASSERT_EQ(paid.payouts.size(), 1u);
    EXPECT_EQ(paid.payouts[0].cash, 80);
    // Whole metres: 12.5 is cut to 12.
    EXPECT_EQ(paid.jumpCameraMeters, 12);

    scoring.AddAirtime(80.0f);
    s.jumpCameraShot = false;  // its result is already running
    scoring.Step(s);
    paid = scoring.Step(s);
    ASSERT_EQ(paid.payouts.size(), 1u);
    EXPECT_FALSE(paid.jumpCameraMeters);
}

}  // namespace
}  // namespace tv::test
