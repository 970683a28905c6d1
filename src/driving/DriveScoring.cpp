/*
 * Holds earned cash for a short time before paying it, runs the bonus banner and decides records,
 * one Step per frame. The order in a frame matters: reset and camera results adjust the holds, a
 * finished banner is weighed and closed, both HeldCash are stepped, and BannerStep runs last. The
 * meters are edited in place in the returned frame, so each stage sees what earlier ones zeroed.
 */
#include "driving/DriveScoring.h"

namespace tv {

void HeldCash::Add(float cash, float holdSeconds) {
    // A new Add restarts the hold, so cash keeps gathering while it arrives faster than the hold
    // runs out.
    holdLeft = holdSeconds;
    pendingCash += cash;
    armed = true;
}

std::optional<int> HeldCash::Step(float dt, float minimum) {
    // The frame that uses up the hold still pays nothing: 0.25 s at 0.1 s per frame gives three
    // empty calls, and the fourth pays 80.7 as 80.
    if (holdLeft > 0.0f) {
        holdLeft -= dt;
        return std::nullopt;
    }
    if (!armed || pendingCash <= minimum) return std::nullopt;
    int paid = static_cast<int>(pendingCash);
    pendingCash = 0.0f;
    armed = false;
    return paid;
}

ScoreFrame DriveScoring::Step(const ScoreSample& s) {
    ScoreFrame f;
    f.driftMeters = s.driftMeters;
    f.jumpMeters = s.jumpMeters;
    float& d = f.driftMeters;
    float& j = f.jumpMeters;

    if (s.reset) {
        // What the interrupted flight earned is neither paid nor a record.
        jump.pendingCash = 0.0f;
        j = 0.0f;
    }
    // A camera result pays at once what is pending.
    if (s.speedCameraResult) {
        jump.holdLeft = drift.holdLeft = 0.0f;
    } else if (s.jumpCamera) {
        drift.holdLeft = 0.0f;
    }

    if (jump.holdLeft <= 0.0f && drift.holdLeft <= 0.0f && bannerOpen) {
        // Weighed before the payouts below, which zero the other kind's meter. Since d is cleared
        // here as well, a drift payout in this frame adds 0 mission metres and does not count the
        // slide twice.
        if (!s.testDrive) f.record = DecideRecord(j, d, s);
        f.driftMissionMeters += static_cast<int>(d);
        f.bannerClosed = true;
        bannerOpen = false;
        jump.armed = drift.armed = true;
        // With a jump camera the meter survives, because the jump payout below reads it for
        // jumpCameraMeters.
        if (!s.jumpCamera) j = 0.0f;
        d = 0.0f;
    }

    if (std::optional<int> cash = jump.Step(s.dt, kMinPayout)) {
        f.payouts.push_back({ScoreKind::Jump, *cash});
        if (s.jumpCameraShot) f.jumpCameraMeters = static_cast<int>(j);
        d = 0.0f;
    }
    if (std::optional<int> cash = drift.Step(s.dt, kMinPayout)) {
        f.payouts.push_back({ScoreKind::Drift, *cash});
        f.driftMissionMeters += static_cast<int>(d);
        j = 0.0f;
    }

    if (s.hasMeter) BannerStep(s, f);
    return f;
}

void DriveScoring::BannerStep(const ScoreSample& s, ScoreFrame& f) {
    float& d = f.driftMeters;
    float& j = f.jumpMeters;
    bool opening = !s.bannerShown;
    // One kind shows while the other has under 50 pending; with both at 60 neither branch runs and
    // the frame carries no banner.
    if (j > kJumpBannerMeters && jump.pendingCash > kMinPayout && drift.pendingCash < kMinPayout) {
        if (opening) {
            bannerOpen = true;
            d = 0.0f;
            drift.pendingCash = 0.0f;
        }
        f.banner = ScoreBanner{ScoreKind::Jump, opening, jump.pendingCash, j, JumpRating(j)};
    } else if (d > kDriftBannerMeters && drift.pendingCash > kMinPayout && jump.pendingCash < kMinPayout) {
        if (opening) {
            // The banner opens at its threshold, not at the distance slid before it.
            d = kDriftBannerMeters;
            if (!s.jumpCamera) j = 0.0f;
            jump.pendingCash = 0.0f;
            bannerOpen = true;
        }
        f.banner = ScoreBanner{ScoreKind::Drift, opening, drift.pendingCash, d, DriftRating(d)};
    }
}

std::optional<ScoreRecord> DriveScoring::DecideRecord(float j, float d, const ScoreSample& s) const {
    // On a tie the drift is weighed, because d must be below j for a jump.
    if (j > 0.0f && d < j) {
        std::optional<int> best = Best(ScoreKind::Jump);
        if (!best || j > static_cast<float>(*best))
            return ScoreRecord{ScoreKind::Jump, static_cast<int>(j), !s.speedCameraResult && !s.jumpCamera};
    } else if (d > 0.0f) {
        std::optional<int> best = Best(ScoreKind::Drift);
        if (!best || d > static_cast<float>(*best))
            return ScoreRecord{ScoreKind::Drift, static_cast<int>(d), true};
    }
    return std::nullopt;
}

}  // namespace tv
