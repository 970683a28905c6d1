#pragma once
// The garage's settings: steering-control type, graphics quality, frame-rate target, speed unit,
// gearbox, music and effects volume, language and the privacy-policy link. Every choice is saved the
// moment it is made and applied live: quality to the renderer (QualityLevels), the frame-rate target to
// DynamicResolution (whose target the session's frame limiter follows), unit, gearbox and control type to
// VehicleSettings, volumes to the mixer's decibel parameters, the language to Loc() (whose listeners
// re-read every visible text). The first start writes the defaults and picks the language from the
// device. A scene singleton of the garage; the settings screen's controls call its operations
// (scenes/SettingsScreen.h builds them).
#include <string>
#include <string_view>
#include <vector>

#include "core/SceneSingleton.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiStyle.h"

namespace tv {

class SettingsManager : public SceneSingleton<SettingsManager> {
  public:
    static constexpr double kLanguageDelaySeconds = 0.3;
    static constexpr int kDefaultQualityLevel = 1;
    static constexpr float kDefaultVolume = 0.35f;
    static constexpr int kControlTypeCount = 3;           // 0 touch buttons, 1 tilt, 2 steering wheel
    static constexpr int kFrameRateTargets[] = {30, 60};  // frames per second, in button order
    static constexpr int kDefaultFrameRateTarget = 60;
    // Device language → index of the language list; anything else is the default language, 0.
    static constexpr std::string_view kDeviceLanguages[] = {"", "fr", "de", "it", "es", "tr"};
    // Rewarded adverts per day, in dropdown order; 0 is no limit (the default, also when absent).
    static constexpr int kAdsPerDayChoices[] = {0, 1, 2, 3, 5, 10};

    // ---- scene data (names as the console sees them)
    std::vector<Ref<ui::Button>> ControllerType;   // one per control type, in type order
    std::vector<Ref<ui::Button>> QualityLevel;     // one per quality level, in level order
    std::vector<Ref<ui::Button>> FrameRateTarget;  // one per kFrameRateTargets entry, in that order
    Ref<ui::Dropdown> unitDropdown;                // 0 km/h, 1 mph
    Ref<ui::Dropdown> gearDropdown;                // 0 automatic, 1 manual
    Ref<ui::Dropdown> languageDropdown;            // the language list, in order
    ui::Color onColor = ui::style::kAccent;
    ui::Color offColor = ui::style::kButton;
    std::string musicMixer = "Music Volume";  // exposed decibel parameter of the music group
    std::string soundMixer = "Sound Volume";  // and of the effects group
    Ref<ui::Slider> musicSlider;              // 0..1
    Ref<ui::Slider> soundSlider;              // 0..1
    Ref<ui::Dropdown> adsPerDayDropdown;      // kAdsPerDayChoices, in order

    void Start() override;

    void GamePlaySettingsSet();
    void MusicValueChange(float value);
    void SoundValueChange(float value);
    void GameStartSetLanguage();
    void SetLanguage(int languageIndex);
    void OpenURL();
    void SetUnits(int index);
    // Also tells a dashboard in the scene (hidden or not) to show or hide its gear buttons.
    void SetAutomaticGear(int index);
    void SetQualitySettings(int index);
    void SetMobileController(int index);
    // index into kFrameRateTargets; out of range: one error, nothing changes.
    void SetFrameRateTarget(int index);
    // index into kAdsPerDayChoices; out of range: one error, nothing changes.
    void SetRewardedAdsPerDay(int index);
    // The choice shown for a saved limit: its own, or for a hand-edited one the next larger choice.
    static int AdsPerDayIndex(int perDay);

    // The saved target in frames per second; anything but 30 or 60 (a hand-edited save) is 60.
    static int SavedFrameRateTarget();

    static int LanguageIndexForDevice(std::string_view languageCode);
    // 20·log10(value), with 0 (and below) at the mixer's silent floor instead of minus infinity.
    static float VolumeToDecibels(float value01);

  private:
    static int FrameRateIndex(int fps);  // -1 for a rate that has no button
    bool SetVolume(const std::string& parameter, const char* key, float value);
    void ColourGroup(const std::vector<Ref<ui::Button>>& buttons, int selected) const;
};

}  // namespace tv
