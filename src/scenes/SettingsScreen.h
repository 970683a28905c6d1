#pragma once
// The garage's settings screen: control-type, quality and frame-rate button groups, unit, gearbox and
// language dropdowns, music and effects sliders, the daily rewarded-advert limit and the privacy-policy
// button, every control wired to the SettingsManager it returns. Texts come from the "UI Table" and follow
// language changes live.
//
// Objects, for the automation console (under parent):
//   settingsScreen (inactive until the garage opens it) / settingsPanel /
//     ControllerType0..2, QualityLevel0..2            the button groups, in type and level order
//     FrameRateTarget0..1                             30 and 60 frames per second
//     unitDropdown, gearDropdown, languageDropdown, musicSlider, soundSlider, adsPerDayDropdown
//     OpenURL                                         the privacy-policy button
// The SettingsManager itself sits on its own, always active root object "SettingsManager", so that
// it applies the saved settings when the garage starts, not when the screen first opens.
#include <string>
#include <string_view>

namespace tv {

class SettingsManager;
class Transform;

namespace scenes {

inline constexpr const char* kSettingsScreenName = "settingsScreen";

SettingsManager& BuildSettingsScreen(Transform& parent);

// A "UI Table" text, or fallback while the table lacks the key (so no error line per missing key).
std::string TableText(std::string_view key, std::string_view fallback);

}  // namespace scenes
}  // namespace tv
