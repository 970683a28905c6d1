/*
 * Turns a metre count into a rating by testing upper bounds from low to high, and formats the
 * rich-text banner lines. The functions share no state.
 */
#include "driving/DriveRatings.h"

namespace tv {

using namespace rating_colors;

Rating JumpRating(float m) {
    // The first bound is inclusive, the rest exclusive: 20 m is still Good, 20.1 m is Superb and
    // 40 m is already Perfect.
    if (m <= 20.0f) return {"Good", kWhite, RatingBackground::White};
    if (m < 40.0f) return {"Superb", kYellow, RatingBackground::Yellow};
    if (m < 90.0f) return {"Perfect", kCyan, RatingBackground::Cyan};
    if (m < 160.0f) return {"Wonderful", kRed, RatingBackground::Red};
    return {"Incredible", kMagenta, RatingBackground::Magenta};
}

Rating DriftRating(float m) {
    // The word order differs from jumps: here Perfect ranks below Superb. 250 m is Good and 500 m
    // is Superb.
    if (m <= 250.0f) return {"Good", kWhite, RatingBackground::White};
    if (m < 500.0f) return {"Perfect", kYellow, RatingBackground::Yellow};
    if (m < 750.0f) return {"Superb", kCyan, RatingBackground::Cyan};
    if (m < 1000.0f) return {"Wonderful", kGreen, RatingBackground::Green};
    if (m < 2000.0f) return {"Legendary", kRed, RatingBackground::Red};
    return {"Incredible", kMagenta, RatingBackground::Magenta};
}

std::string JumpBannerLine(float pendingCash, float jumpMeters, const std::string& jumpWord) {
    // The casts drop the fraction: 149.9 cash prints as 149.
    return "<color=#ffffff>BONUS: <color=#00ff00><size=150%> $" +
           std::to_string(static_cast<int>(pendingCash)) + "<color=#ffffff><size=100%>  " + jumpWord +
           ": <size=150%><color=#ffffc9>" + std::to_string(static_cast<int>(jumpMeters)) + "M";
}

std::string DriftBannerLine(float pendingCash, float driftMeters) {
    return "<color=#ffffff>BONUS: <color=#00ff00><size=150%> $" +
           std::to_string(static_cast<int>(pendingCash)) +
           "<color=#ffffff> <size=100%>  DRIFT: <size=150%><color=#ffffc9>" +
           std::to_string(static_cast<int>(driftMeters)) + "M";
}

}  // namespace tv
