#pragma once
// The drive scoring rule, without a view: skid cash and airtime cash wait out a short hold and are paid
// when more than 50 is pending; one bonus banner opens for whichever kind is running and rates its
// meter; when both holds have run out the banner closes and the flight or drift is weighed against the
// car's saved best. The drive manager adds the cash as the hooks report it, feeds one sample per frame and
// binds the returned frame to the wallet, the store, the banner, pop-ups and sounds.
//
//   DriveScoring scoring([&](ScoreKind k) { return saved.Best(k); });
//   scoring.AddSkid(0.225f);
//   ScoreFrame f = scoring.Step({.dt = 0.016f, .driftMeters = meter.bonusDriftDistance, ...});
//   for (const ScorePayout& p : f.payouts) wallet.AddCash(p.cash);
#include <functional>
#include <optional>
#include <vector>

#include "driving/DriveRatings.h"

namespace tv {

enum class ScoreKind { Drift, Jump };

// What one frame of driving brings to the rule.
struct ScoreSample {
    float dt = 0.0f;
    // The car's bonus meters; the rule returns what they read after the frame.
    float driftMeters = 0.0f;
    float jumpMeters = 0.0f;
    bool hasMeter = true;  // no meter, no banner
    // The banner is on screen (it stays so while it scales out after closing).
    bool bannerShown = false;
    // The car was reset, respawned or teleported since the last frame: the flight ended there.
    bool reset = false;
    bool testDrive = false;          // no record is read or kept
    bool speedCameraResult = false;  // a speed-camera result is running
    bool jumpCamera = false;         // a jump camera is armed or its result is running
    bool jumpCameraShot = false;     // ... and no result is running yet: a paid jump is its result
};

struct ScorePayout {
    ScoreKind kind;
    int cash;
};

// A new best, to save for the car; shown unless a camera shot is in the way.
struct ScoreRecord {
    ScoreKind kind;
    int meters;
    bool show;
};

// The banner's content this frame.
struct ScoreBanner {
    ScoreKind kind;
    bool opened;  // it opens this frame
    float pendingCash;
    float meters;
    Rating rating;
};

struct ScoreFrame {
    float driftMeters = 0.0f;
    float jumpMeters = 0.0f;
    std::optional<ScoreRecord> record;
    bool bannerClosed = false;
    std::vector<ScorePayout> payouts;  // jump before drift
    std::optional<int> jumpCameraMeters;
    int driftMissionMeters = 0;  // finished drift metres for the drift mission
    std::optional<ScoreBanner> banner;
};

// Cash earned and waiting out its hold; paid once per hold, when over the minimum.
struct HeldCash {
    float pendingCash = 0.0f;
    float holdLeft = 0.0f;
    bool armed = true;

    void Add(float cash, float holdSeconds);
    // The whole cash paid when the hold has run out; below the minimum it stays pending.
    std::optional<int> Step(float dt, float minimum);
};

class DriveScoring {
  public:
    static constexpr float kMinPayout = 50.0f;  // pending cash is paid only above this
    static constexpr float kJumpBannerMeters = 5.0f;
    static constexpr float kDriftBannerMeters = 25.0f;
    static constexpr float kSkidHoldSeconds = 0.25f;
    static constexpr float kJumpHoldSeconds = 0.66f;

    // The car's saved best for a kind, none when it has no record yet.
    using SavedBest = std::function<std::optional<int>(ScoreKind)>;

    explicit DriveScoring(SavedBest savedBest = {}) : savedBest_(std::move(savedBest)) {}

    void AddSkid(float cash) { drift.Add(cash, kSkidHoldSeconds); }
    void AddAirtime(float cash) { jump.Add(cash, kJumpHoldSeconds); }
    ScoreFrame Step(const ScoreSample& sample);

    // The start holds keep a banner from closing in the first moments of a drive.
    HeldCash drift{0.0f, 1.0f, true};
    HeldCash jump{0.0f, 0.85f, true};
    bool bannerOpen = false;

  private:
    std::optional<ScoreRecord> DecideRecord(float jumpMeters, float driftMeters, const ScoreSample& s) const;
    std::optional<int> Best(ScoreKind kind) const { return savedBest_ ? savedBest_(kind) : std::nullopt; }
    void BannerStep(const ScoreSample& s, ScoreFrame& f);

    SavedBest savedBest_;
};

}  // namespace tv
