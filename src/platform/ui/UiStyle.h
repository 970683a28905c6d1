#pragma once
// The game's look in numbers: colours, type sizes and panel shapes on the 1920×1080 reference canvas.
#include "platform/ui/UiTypes.h"

namespace tv::ui {

class Image;

namespace style {

inline constexpr Color kAccent{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kCash{0.2f, 0.9f, 0.4f, 1.0f};
inline constexpr Color kDiamond{0.55f, 0.45f, 1.0f, 1.0f};
inline constexpr Color kWarning{1.0f, 0.25f, 0.3f, 1.0f};
inline constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kTextSecondary{1.0f, 1.0f, 1.0f, 0.7f};
inline constexpr Color kPanel{0.035f, 0.05f, 0.09f, 0.85f};  // near-black blue glass
inline constexpr Color kButton{0.09f, 0.13f, 0.2f, 0.92f};
inline constexpr Color kShadow{0.0f, 0.0f, 0.0f, 0.45f};

inline constexpr float kFontSmall = 28.0f;
inline constexpr float kFontBody = 36.0f;
inline constexpr float kFontTitle = 48.0f;
inline constexpr float kFontLarge = 64.0f;
inline constexpr float kFontHuge = 96.0f;

inline constexpr float kPanelRadius = 22.0f;
inline constexpr float kButtonRadius = 18.0f;
inline constexpr float kAccentLine = 2.0f;
inline constexpr float kTouchTarget = 90.0f;          // anything pressed
inline constexpr float kDrivingTouchTarget = 110.0f;  // anything pressed while driving
inline constexpr float kSafeArea = 48.0f;

// Glass panel: translucent dark fill, rounded corners, soft shadow, accent line on the top edge.
void ApplyPanelStyle(Image& image);
// Button face: lighter glass, rounded, faint outline, no accent line.
void ApplyButtonStyle(Image& image);

}  // namespace style
}  // namespace tv::ui
