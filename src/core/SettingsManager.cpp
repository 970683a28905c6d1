/*
 * Brings the saved settings into force when the scene starts and handles later changes from the
 * settings screen. Start first fills in missing defaults and applies the stored values to mixer,
 * vehicle, quality and frame rate, then restores the language after a short delay. From then on
 * the change handlers each take a control's index or value, apply it live and write it to the
 * preference store. That store is the state shared between the two paths, so a value must be saved
 * in the form the restore reads, which is not always the control's index.
 */
#include "core/SettingsManager.h"

#include <algorithm>
#include <cmath>

#include "core/GameConfig.h"
#include "core/QualityLevels.h"
#include "core/SavedKeys.h"
#include "platform/audio/AudioService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/localization/Localization.h"
#include "platform/render/DynamicResolution.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicleview/DashboardDisplay.h"

namespace tv {
namespace {

// Sliders and the store work in linear 0..1; the conversion to decibels happens here, just before
// the mixer, so a decibel value is never saved.
void ApplyVolume(const std::string& parameter, float value01) {
    AudioService::Get().mixer().SetFloat(parameter, SettingsManager::VolumeToDecibels(value01));
}

}  // namespace

void SettingsManager::Start() {
    GamePlaySettingsSet();
    // The language is looked up and set 0.3 s after the other settings, so text can still be in
    // the previous language until then.
    Invoke([this] { GameStartSetLanguage(); }, kLanguageDelaySeconds);
}

// Full volume 1 gives 0 dB, 0.5 about -6 dB and the default 0.35 about -9.1 dB. Input above 1 is
// cut to 1, so the result never exceeds 0 dB and cannot amplify.
float SettingsManager::VolumeToDecibels(float value01) {
    // log10(0) is minus infinity and a NaN would poison the mixer: both are plain silence.
    if (!(value01 > 0.0f)) return AudioMixer::kSilentDb;
    // A tiny positive value can still fall below the floor (0.00001 gives -100 dB), so the result
    // is held at kSilentDb as well.
    return std::max(20.0f * std::log10(std::min(value01, 1.0f)), AudioMixer::kSilentDb);
}

int SettingsManager::LanguageIndexForDevice(std::string_view languageCode) {
    // The scan starts at 1 because 0 is already the answer for no match. The comparison is exact:
    // "de" gives 2, while a code with a region such as "fr-CA" gives 0.
    for (std::size_t i = 1; i < std::size(kDeviceLanguages); ++i) {
        if (languageCode == kDeviceLanguages[i]) return static_cast<int>(i);
    }
    return 0;
}

// Defaults are written first and then read back like any saved value, so a first start and a later
// one run through the same code. Controls missing from the scene are skipped, but the setting
// behind them is still applied.
void SettingsManager::GamePlaySettingsSet() {
    PreferenceStore& prefs = Prefs();
    if (!prefs.HasKey(keys::kControllerType)) {
        // One transaction: the presence of the first key marks the defaults as written, so a kill
        // halfway must not leave it without the other six.
        PreferenceStore::Transaction tx(prefs);
        prefs.SetInt(keys::kControllerType, 0);
        prefs.SetInt(keys::kGasType, 0);
        prefs.SetInt(keys::kQualityLevel, kDefaultQualityLevel);
        prefs.SetInt(keys::kUnit, 0);
        // Stored 1 means automatic, while the gear dropdown has automatic at 0. The restore below
        // and SetAutomaticGear both flip the value and must stay in step.
        prefs.SetInt(keys::kGear, 1);
        prefs.SetFloat(keys::kMusicValue, kDefaultVolume);
        prefs.SetFloat(keys::kSoundValue, kDefaultVolume);
    }

    const float music = prefs.GetFloat(keys::kMusicValue);
    const float sound = prefs.GetFloat(keys::kSoundValue);
    ApplyVolume(musicMixer, music);
    ApplyVolume(soundMixer, sound);
    if (ui::Slider* s = musicSlider.get()) s->SetValue(music);
    if (ui::Slider* s = soundSlider.get()) s->SetValue(sound);

    const int controllerType = prefs.GetInt(keys::kControllerType);
    ColourGroup(ControllerType, controllerType);
    // The saved type is in force from the start, not only once its button is pressed again.
    if (controllerType >= 0 && controllerType < kControlTypeCount) {
        // A saved type outside 0 to 2 leaves the vehicle setting as it was.
        VehicleSettings::Get().mobileControlType = controllerType;
    }

    // Applied directly as well as through the dropdowns' listeners, so that a scene without the
    // dropdowns still drives with the saved unit and gearbox.
    const int unit = prefs.GetInt(keys::kUnit);
    const int gear = prefs.GetInt(keys::kGear);
    VehicleSettings& vehicle = VehicleSettings::Get();
    // Any unit other than 0 counts as mph, and any gear other than 1 as manual, so an odd stored
    // number still gives a definite setting.
    vehicle.speedUnit = unit != 0 ? SpeedUnit::Mph : SpeedUnit::Kmh;
    vehicle.automaticGearbox = gear == 1;
    if (ui::Dropdown* d = unitDropdown.get()) {
        d->SetValue(unit != 0 ? 1 : 0);
        d->RefreshShownValue();
    }
    if (ui::Dropdown* d = gearDropdown.get()) {
        d->SetValue(gear != 1 ? 1 : 0);
        d->RefreshShownValue();
    }

    // The saved level is applied even when the scene has no button for it.
    const int quality = prefs.GetInt(keys::kQualityLevel);
    ColourGroup(QualityLevel, quality);
    if (QualityLevels::Get().IsValid(quality)) QualityLevels::Get().SetQualityLevel(quality, true);

    const int fps = SavedFrameRateTarget();
    DynamicResolution::Get().SetTargetFps(fps);
    // SavedFrameRateTarget returns only rates from the list, so a button index is always found
    // here.
    ColourGroup(FrameRateTarget, FrameRateIndex(fps));

    // Only shown: an absent limit stays absent (no limit), the advert service reads the key itself.
    if (ui::Dropdown* d = adsPerDayDropdown.get()) {
        // A notifying call could reach SetRewardedAdsPerDay and save the choice shown, turning a
        // stored 4 into 5.
        d->SetValueWithoutNotify(AdsPerDayIndex(prefs.GetInt(keys::kAdsPerDay)));
        d->RefreshShownValue();
    }
}

// Needs kAdsPerDayChoices in ascending order, with "no limit" at 0 and so left out of the scan. A
// limit of 4 shows the choice 5 at index 4, and 25 is above them all and shows the last one, 10.
int SettingsManager::AdsPerDayIndex(int perDay) {
    if (perDay <= 0) return 0;
    const int last = static_cast<int>(std::size(kAdsPerDayChoices)) - 1;
    for (int i = 1; i <= last; ++i) {
        if (kAdsPerDayChoices[i] >= perDay) return i;
    }
    return last;
}

void SettingsManager::SetRewardedAdsPerDay(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kAdsPerDayChoices))) {
        Log::Error("SettingsManager: no rewarded-advert limit at choice {}; the limit stays as it was.",
                   index);
        return;
    }
    // The limit itself is saved, not the dropdown index: index 4 stores 5.
    Prefs().SetInt(keys::kAdsPerDay, kAdsPerDayChoices[index]);
}

int SettingsManager::FrameRateIndex(int fps) {
    for (std::size_t i = 0; i < std::size(kFrameRateTargets); ++i) {
        if (kFrameRateTargets[i] == fps) return static_cast<int>(i);
    }
    return -1;
}

int SettingsManager::SavedFrameRateTarget() {
    const int fps = Prefs().GetInt(keys::kTargetFrameRate, kDefaultFrameRateTarget);
    // An unlisted rate is replaced only in the result; the stored value stays until a target is
    // chosen.
    return FrameRateIndex(fps) >= 0 ? fps : kDefaultFrameRateTarget;
}

void SettingsManager::SetFrameRateTarget(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kFrameRateTargets))) {
        Log::Error("Frame-rate target {} does not exist (0 to {}); the target stays as it is.", index,
                   std::size(kFrameRateTargets) - 1);
        return;
    }
    const int fps = kFrameRateTargets[static_cast<std::size_t>(index)];
    DynamicResolution::Get().SetTargetFps(fps);
    ColourGroup(FrameRateTarget, index);
    // The rate is saved rather than the index, so the saved meaning does not depend on button
    // order.
    Prefs().SetInt(keys::kTargetFrameRate, fps);
}

bool SettingsManager::SetVolume(const std::string& parameter, const char* key, float value) {
    // This must come before the clamp: comparisons with NaN are false, so clamping would let it
    // through to the mixer and the store.
    if (std::isnan(value)) {
        Log::Error("Volume for '{}' is not a number; the volume stays as it is.", parameter);
        return false;
    }
    value = std::clamp(value, 0.0f, 1.0f);
    ApplyVolume(parameter, value);
    Prefs().SetFloat(key, value);
    return true;
}

void SettingsManager::MusicValueChange(float value) {
    SetVolume(musicMixer, keys::kMusicValue, value);
}

void SettingsManager::SoundValueChange(float value) {
    SetVolume(soundMixer, keys::kSoundValue, value);
}

// Without a language dropdown nothing is set or saved, so the pick from the device waits for a
// start that has one.
void SettingsManager::GameStartSetLanguage() {
    ui::Dropdown* dropdown = languageDropdown.get();
    if (!dropdown) return;
    PreferenceStore& prefs = Prefs();
    if (prefs.HasKey(keys::kLanguage)) {
        const int index = prefs.GetInt(keys::kLanguage);
        dropdown->SetValue(index);
        dropdown->RefreshShownValue();
        // Loc() clamps (with an error) an index that a shorter table no longer has.
        Loc().SetLanguage(index);
        return;
    }
    const int index = LanguageIndexForDevice(Loc().DeviceLanguageCode());
    // Once saved, the pick counts as a choice: later starts take the branch above and no longer
    // follow the device language.
    prefs.SetInt(keys::kLanguage, index);
    dropdown->SetValue(index);
    Loc().SetLanguage(index);
    dropdown->RefreshShownValue();
}

void SettingsManager::SetLanguage(int languageIndex) {
    Localization& loc = Loc();
    // Checked before calling Loc(), which would clamp a bad index and leave the saved index
    // different from the language in use.
    if (languageIndex < 0 || languageIndex >= static_cast<int>(loc.languages().size())) {
        Log::Error("Language {} does not exist (0 to {}); the language stays as it is.", languageIndex,
                   loc.languages().size() - 1);
        return;
    }
    loc.SetLanguage(languageIndex);
    Prefs().SetInt(keys::kLanguage, languageIndex);
}

void SettingsManager::OpenURL() {
    const std::string& url = Config().values().privacyPolicyUrl;
    if (url.empty()) {
        Log::Error("No privacy policy address is set: add privacyPolicyUrl to assets/config/settings.json.");
        return;
    }
    Engine::Current().GetService<UrlOpener>().Open(url);
}

void SettingsManager::SetUnits(int index) {
    const bool mph = index != 0;
    Prefs().SetInt(keys::kUnit, mph ? 1 : 0);
    VehicleSettings::Get().speedUnit = mph ? SpeedUnit::Mph : SpeedUnit::Kmh;
}

void SettingsManager::SetAutomaticGear(int index) {
    const bool manual = index != 0;
    Prefs().SetInt(keys::kGear, manual ? 0 : 1);
    VehicleSettings::Get().automaticGearbox = !manual;
    // Include a hidden dashboard (the pause screen hides it): it would come back with the old buttons.
    if (DashboardDisplay* d = FindObjectOfType<DashboardDisplay>(true)) d->CheckController();
}

void SettingsManager::SetQualitySettings(int index) {
    const bool applied = QualityLevels::Get().SetQualityLevel(index, true);
    ColourGroup(QualityLevel, index);
    // A level is saved only if it was applied and has a position in the scene's QualityLevel
    // buttons.
    if (applied && index >= 0 && index < static_cast<int>(QualityLevel.size())) {
        Prefs().SetInt(keys::kQualityLevel, index);
    }
}

void SettingsManager::SetMobileController(int index) {
    if (index >= 0 && index < kControlTypeCount) VehicleSettings::Get().mobileControlType = index;
    ColourGroup(ControllerType, index);
    // Saving is bounded by the buttons in the scene, applying by kControlTypeCount.
    if (index >= 0 && index < static_cast<int>(ControllerType.size())) {
        Prefs().SetInt(keys::kControllerType, index);
    }
}

// The whole group is repainted on each call, so the earlier selection need not be remembered. An
// index that matches no button, such as -1, leaves them all in offColor.
void SettingsManager::ColourGroup(const std::vector<Ref<ui::Button>>& buttons, int selected) const {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        ui::Button* b = buttons[i].get();
        // An empty reference is passed over but keeps its position, so the buttons after it still
        // match their index.
        if (!b) continue;
        if (ui::Graphic* g = b->ResolveTargetGraphic())
            g->color = static_cast<int>(i) == selected ? onColor : offColor;
    }
}

}  // namespace tv
