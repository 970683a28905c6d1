#pragma once
// The bonus banner's rating bands and texts: which word, label colour and background colour a jump or
// drift meter earns, and the banner lines. Pure functions, so the tables are tested on their own.
#include <string>

#include "platform/ui/UiTypes.h"

namespace tv {

// Which of the drive manager's six background colours a band uses.
enum class RatingBackground { White, Yellow, Cyan, Green, Red, Magenta };

struct Rating {
    const char* wordKey;  // "UI Table" key: "Good", "Perfect", ...
    ui::Color labelColor;
    RatingBackground background;
};

namespace rating_colors {
inline constexpr ui::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr ui::Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr ui::Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr ui::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr ui::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr ui::Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
}  // namespace rating_colors

Rating JumpRating(float jumpMeters);
Rating DriftRating(float driftMeters);

// The banner's cash-and-distance line (rich text); cash and metres are shown as whole numbers.
std::string JumpBannerLine(float pendingCash, float jumpMeters, const std::string& jumpWord);
std::string DriftBannerLine(float pendingCash, float driftMeters);

}  // namespace tv
