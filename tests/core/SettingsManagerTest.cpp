/*
 * Exercises the settings screen from its widgets and handlers through to the preference store and
 * the services that use the values: mixer, vehicle settings, quality levels, renderer, dynamic
 * resolution and localization. Make() builds a manager with its widgets, and the first frame
 * afterwards loads saved choices or writes defaults, so a test must set its preferences and device
 * locale before that frame. The language is the exception, as it is settled about 0.3 s later.
 * Rejected input is checked twice over: an error is logged and the stored value stays as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameConfig.h"
#include "core/QualityLevels.h"
#include "core/SavedKeys.h"
#include "core/SettingsManager.h"
#include "platform/audio/AudioService.h"
#include "platform/localization/Localization.h"
#include "platform/render/DynamicResolution.h"
#include "platform/render/Renderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicleview/DashboardDisplay.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

// Starts from NaN, which compares unequal to everything, so a parameter that GetFloat leaves
// unwritten fails both EXPECT_EQ and EXPECT_NEAR instead of passing as 0 dB.
float MixerDb(const char* parameter) {
    float db = std::numeric_limits<float>::quiet_NaN();
    AudioService::Get().mixer().GetFloat(parameter, db);
    return db;
}

class SettingsManagerTest : public test::EngineFixture {
  protected:
    // Pins the device locale, so that the language picked at start does not depend on the machine
    // running the tests. Tests about languages override it again before the manager starts.
    SettingsManagerTest() { Loc().SetDeviceLocaleOverride("en_US"); }

    // A manager with widgets of its own: four control-type buttons (one more than there are types), one
    // button per quality level, the three dropdowns and the two sliders, wired as the screen wires them.
    SettingsManager& Make(bool withLanguageDropdown = true) {
        ui::Canvas& canvas = ui::CreateCanvas("Canvas");
        Transform& t = canvas.transform();
        // The widgets can be attached after AddComponent because the manager does its start-up
        // work in the next frame, not on creation. Callers must therefore run a frame before they
        // look at the results.
        SettingsManager& m = GameObject::Create("SettingsManager").AddComponent<SettingsManager>();
        for (int i = 0; i < 4; ++i)
            m.ControllerType.emplace_back(ui::CreateButton(t, "ControllerType" + std::to_string(i), ""));
        for (int i = 0; i < QualityLevels::Get().count(); ++i) {
            m.QualityLevel.emplace_back(ui::CreateButton(t, "QualityLevel" + std::to_string(i), ""));
        }
        // Button 0 stands for 30 frames per second and button 1 for 60; the handler takes the
        // button's index, not the rate.
        for (int i = 0; i < 2; ++i)
            m.FrameRateTarget.emplace_back(ui::CreateButton(t, "FrameRateTarget" + std::to_string(i), ""));
        ui::Dropdown& unit = ui::CreateDropdown(t, "unitDropdown", {"km/h", "mph"});
        unit.onValueChanged.AddListener([&m](int v) { m.SetUnits(v); });
        m.unitDropdown = unit;
        // The dropdown and the store count in opposite directions: entry 0 is automatic, but the
        // saved gear value for automatic is 1. Picking entry 1, "Manual", therefore saves 0.
        ui::Dropdown& gear = ui::CreateDropdown(t, "gearDropdown", {"Automatic", "Manual"});
        gear.onValueChanged.AddListener([&m](int v) { m.SetAutomaticGear(v); });
        m.gearDropdown = gear;
        // When skipped, the manager's languageDropdown stays unset, which is the case in which it
        // must not choose a language at all.
        if (withLanguageDropdown) {
            std::vector<std::string> names;
            for (const auto& l : Loc().languages()) names.push_back(l.displayName);
            ui::Dropdown& language = ui::CreateDropdown(t, "languageDropdown", names);
            language.onValueChanged.AddListener([&m](int v) { m.SetLanguage(v); });
            m.languageDropdown = language;
        }
        ui::Slider& music = ui::CreateSlider(t, "musicSlider");
        music.onValueChanged.AddListener([&m](float v) { m.MusicValueChange(v); });
        m.musicSlider = music;
        ui::Slider& sound = ui::CreateSlider(t, "soundSlider");
        sound.onValueChanged.AddListener([&m](float v) { m.SoundValueChange(v); });
        m.soundSlider = sound;
        return m;
    }

    // The manager marks the selected button by colouring its target graphic, so this is the value
    // to compare with onColor and offColor.
    static ui::Color ColorOf(const Ref<ui::Button>& b) { return b->ResolveTargetGraphic()->color; }
    PreferenceStore& prefs() { return Prefs(); }

    // A dashboard with its two gear buttons, as the driving scene holds one.
    DashboardDisplay& MakeDashboard() {
        ui::Canvas& canvas = ui::CreateCanvas("HudCanvas");
        DashboardDisplay& d = canvas.gameObject().AddComponent<DashboardDisplay>();
        d.gearUpButton = ui::CreateButton(canvas.transform(), "gearUpButton", "+");
        d.gearDownButton = ui::CreateButton(canvas.transform(), "gearDownButton", "-");
        return d;
    }
    // Not the opposite of GearButtonsHidden: with one button shown and the other hidden both
    // helpers return false, so a half-finished switch fails either check.
    static bool GearButtonsShown(const DashboardDisplay& d) {
        return d.gearUpButton->gameObject().activeSelf() && d.gearDownButton->gameObject().activeSelf();
    }
    static bool GearButtonsHidden(const DashboardDisplay& d) {
        return !d.gearUpButton->gameObject().activeSelf() && !d.gearDownButton->gameObject().activeSelf();
    }
};

TEST_F(SettingsManagerTest, FreshInstallWritesTheSevenDefaultsAndAppliesThem) {
    SettingsManager& m = Make();
    // Proves that the keys found below were written during the first frame and not while the
    // manager was being created.
    ASSERT_FALSE(prefs().HasKey(keys::kControllerType));
    Frames(1);
    using T = PreferenceStore::Type;
    EXPECT_EQ(prefs().TypeOf(keys::kControllerType), T::Int);
    EXPECT_EQ(prefs().GetInt(keys::kControllerType), 0);
    // The fallback of -1 tells a stored 0 from a missing key, which a fallback of 0 would hide.
    EXPECT_EQ(prefs().GetInt(keys::kGasType, -1), 0);
    EXPECT_EQ(prefs().GetInt(keys::kQualityLevel), 1);
    EXPECT_EQ(prefs().GetInt(keys::kUnit, -1), 0);
    EXPECT_EQ(prefs().GetInt(keys::kGear), 1);
    EXPECT_EQ(prefs().TypeOf(keys::kMusicValue), T::Float);
    EXPECT_FLOAT_EQ(prefs().GetFloat(keys::kMusicValue), 0.35f);
    EXPECT_FLOAT_EQ(prefs().GetFloat(keys::kSoundValue), 0.35f);
    EXPECT_FALSE(prefs().HasKey(keys::kLanguage)) << "the language waits 0.3 s";

    // The default volume 0.35 becomes 20 * log10(0.35), about -9.119 dB.
    EXPECT_NEAR(MixerDb("Music Volume"), -9.118f, 0.01f);
    EXPECT_NEAR(MixerDb("Sound Volume"), -9.118f, 0.01f);
    EXPECT_FLOAT_EQ(m.musicSlider->value(), 0.35f);
    EXPECT_EQ(m.unitDropdown->value(), 0);
    // Entry 0 is "Automatic", although the saved value checked above is 1.
    EXPECT_EQ(m.gearDropdown->value(), 0);
    EXPECT_EQ(ColorOf(m.ControllerType[0]), m.onColor);
    EXPECT_EQ(ColorOf(m.ControllerType[1]), m.offColor);
    EXPECT_EQ(ColorOf(m.QualityLevel[1]), m.onColor);
    EXPECT_EQ(QualityLevels::Get().currentLevel(), 1);
    EXPECT_EQ(Renderer::Get().quality().drawDistanceM, QualitySettings::Medium().drawDistanceM);
    EXPECT_TRUE(VehicleSettings::Get().automaticGearbox);
    EXPECT_EQ(VehicleSettings::Get().speedUnit, SpeedUnit::Kmh);
}

TEST_F(SettingsManagerTest, SavedSettingsAreShownAndInForceAfterARestart) {
    // Six of the seven default keys are saved here and kGasType is left out, so finding it after
    // the first frame would reveal that the defaults had been written over a player's choices.
    prefs().SetInt(keys::kControllerType, 2);
    prefs().SetInt(keys::kQualityLevel, 2);
    prefs().SetInt(keys::kUnit, 1);
    prefs().SetInt(keys::kGear, 0);
    prefs().SetFloat(keys::kMusicValue, 0.0f);
    prefs().SetFloat(keys::kSoundValue, 1.0f);
    SettingsManager& m = Make();
    Frames(1);
    EXPECT_FALSE(prefs().HasKey(keys::kGasType)) << "not a first start: no defaults written";
    EXPECT_EQ(m.unitDropdown->value(), 1);
    EXPECT_EQ(m.gearDropdown->value(), 1);
    EXPECT_EQ(prefs().GetInt(keys::kGear), 0);
    EXPECT_EQ(VehicleSettings::Get().speedUnit, SpeedUnit::Mph);
    EXPECT_FALSE(VehicleSettings::Get().automaticGearbox);
    EXPECT_EQ(VehicleSettings::Get().mobileControlType, 2);
    EXPECT_EQ(ColorOf(m.ControllerType[2]), m.onColor);
    EXPECT_EQ(QualityLevels::Get().currentLevel(), 2);
    // Exact comparison works at both ends of the range: 0 is mapped to the mixer's silent level,
    // since its logarithm has no finite value, and 1 gives 20 * log10(1) = 0 dB.
    EXPECT_EQ(MixerDb("Music Volume"), AudioMixer::kSilentDb);
    EXPECT_EQ(MixerDb("Sound Volume"), 0.0f);
}

TEST_F(SettingsManagerTest, LanguageIsChosenFromTheDevice0point3SecondsAfterStart) {
    struct Case {
        const char* locale;
        int index;
    };
    // Only the language part of the locale decides: "de_DE.UTF-8" gives 2 despite its encoding,
    // and "es_MX" gives 4 despite its region. Portuguese is not matched and ends at index 0, the
    // same as English.
    for (Case c : {Case{"de_DE.UTF-8", 2}, Case{"pt_BR", 0}, Case{"fr_CA", 1}, Case{"it_IT", 3},
                   Case{"es_MX", 4}, Case{"tr_TR", 5}, Case{"en_GB", 0}}) {
        SCOPED_TRACE(c.locale);
        // The old engine must go before the next one is built. Assigning directly would construct
        // the new engine while the old one still existed. A fresh engine also gives each case a
        // store without a saved language.
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        Loc().SetDeviceLocaleOverride(c.locale);
        SettingsManager& m = Make();
        Frames(1);
        // One frame plus 0.25 s stays short of the 0.3 s delay; the further 0.06 s below brings
        // the total to at least 0.31 s and passes it.
        Seconds(0.25);
        EXPECT_FALSE(prefs().HasKey(keys::kLanguage));
        Seconds(0.06);
        EXPECT_EQ(prefs().GetInt(keys::kLanguage, -1), c.index);
        EXPECT_EQ(Loc().selectedLanguage(), c.index);
        EXPECT_EQ(m.languageDropdown->value(), c.index);
    }
}

TEST_F(SettingsManagerTest, SavedLanguageIsRestoredAndADeviceChangeIsIgnored) {
    // The device locale set next would select index 2, so index 3 after the delay can only come
    // from the store.
    prefs().SetInt(keys::kLanguage, 3);
    Loc().SetDeviceLocaleOverride("de_DE");
    SettingsManager& m = Make();
    Seconds(0.5);
    EXPECT_EQ(Loc().selectedLanguage(), 3);
    EXPECT_EQ(m.languageDropdown->value(), 3);
    EXPECT_EQ(prefs().GetInt(keys::kLanguage), 3);
    m.SetLanguage(4);
    EXPECT_EQ(Loc().selectedLanguage(), 4);
    EXPECT_EQ(prefs().GetInt(keys::kLanguage), 4);
    // Created after the valid change, so it counts only what the refused index logs.
    test::LogCapture log;
    m.SetLanguage(99);
    EXPECT_EQ(prefs().GetInt(keys::kLanguage), 4) << "an index past the list is refused";
    EXPECT_EQ(log.errorCount(), 1);
}

TEST_F(SettingsManagerTest, WithoutALanguageDropdownNoLanguageIsChosen) {
    Loc().SetDeviceLocaleOverride("de_DE");
    Make(false);
    // Waits well past the 0.3 s delay, so a missing key means that no choice was made rather than
    // that it is still to come. A German device would otherwise have selected index 2.
    Seconds(0.5);
    EXPECT_FALSE(prefs().HasKey(keys::kLanguage));
    EXPECT_EQ(Loc().selectedLanguage(), 0);
}

TEST_F(SettingsManagerTest, GearboxChoiceShowsOrHidesTheDashboardsGearButtons) {
    SettingsManager& m = Make();
    DashboardDisplay& d = MakeDashboard();
    Frames(1);
    ASSERT_TRUE(GearButtonsHidden(d)) << "the first start's automatic gearbox";
    // Setting the value fires the listener wired in Make(), which leads to SetAutomaticGear(1);
    // the calls further down reach the handler directly.
    m.gearDropdown->SetValue(1);  // "Manual"
    EXPECT_TRUE(GearButtonsShown(d));
    m.SetAutomaticGear(0);
    EXPECT_TRUE(GearButtonsHidden(d));

    // The pause screen hides the dashboard: it must still come back with the buttons of the new choice.
    d.gameObject().SetActive(false);
    // The choice changes while the dashboard is inactive, so it must either reach an inactive
    // dashboard or be picked up when the dashboard is activated again. Updating only visible
    // dashboards would bring back the old buttons.
    m.SetAutomaticGear(1);
    d.gameObject().SetActive(true);
    EXPECT_TRUE(GearButtonsShown(d));
}

TEST_F(SettingsManagerTest, UnitAndGearboxAreSavedAndReachTheVehicleSettings) {
    SettingsManager& m = Make();
    Frames(1);
    VehicleSettings& v = VehicleSettings::Get();
    m.gearDropdown->SetValue(1);  // the dropdown's listener, as the player picks "Manual"
    // Manual is saved as 0, so the fallback must be something else for a missing key to show.
    EXPECT_EQ(prefs().GetInt(keys::kGear, -1), 0);
    EXPECT_FALSE(v.automaticGearbox);
    m.SetAutomaticGear(0);
    EXPECT_EQ(prefs().GetInt(keys::kGear), 1);
    EXPECT_TRUE(v.automaticGearbox);
    m.unitDropdown->SetValue(1);
    EXPECT_EQ(prefs().GetInt(keys::kUnit), 1);
    EXPECT_EQ(v.speedUnit, SpeedUnit::Mph);
    m.SetUnits(0);
    EXPECT_EQ(prefs().GetInt(keys::kUnit, -1), 0);
    EXPECT_EQ(v.speedUnit, SpeedUnit::Kmh);
}

// Two separate limits are at work: a type is applied only if it is 0, 1 or 2, and it is saved only
// if a button with that index exists. The steps below cover each combination of the two.
TEST_F(SettingsManagerTest, ControlTypeButtonsApplyOnlyTheThreeTypesAndSaveOnlyAButtonsIndex) {
    SettingsManager& m = Make();
    Frames(1);
    VehicleSettings& v = VehicleSettings::Get();
    m.SetMobileController(1);
    EXPECT_EQ(v.mobileControlType, 1);
    EXPECT_EQ(prefs().GetInt(keys::kControllerType), 1);

    m.SetMobileController(3);  // the fourth button
    EXPECT_EQ(prefs().GetInt(keys::kControllerType), 3);
    EXPECT_EQ(v.mobileControlType, 1) << "3 is stored but not applied";
    EXPECT_EQ(ColorOf(m.ControllerType[3]), m.onColor);
    EXPECT_EQ(ColorOf(m.ControllerType[1]), m.offColor);

    // Index 7 fails both limits, so the stored 3 stays. The highlight is still redrawn, and as no
    // button matches, all of them end in offColor.
    m.SetMobileController(7);  // no such button
    EXPECT_EQ(prefs().GetInt(keys::kControllerType), 3);
    for (const auto& b : m.ControllerType) EXPECT_EQ(ColorOf(b), m.offColor);
    // Leaves buttons 0 and 1 only. Type 2 is still a valid control type and reaches the vehicle
    // settings, while the store keeps the 3 from before.
    m.ControllerType.resize(2);  // a type with no button is applied but not saved
    m.SetMobileController(2);
    EXPECT_EQ(v.mobileControlType, 2);
    EXPECT_EQ(prefs().GetInt(keys::kControllerType), 3);
}

TEST_F(SettingsManagerTest, QualityButtonsChangeTheRenderSettingsAtOnce) {
    SettingsManager& m = Make();
    Frames(1);
    // Unlike a switch that defers its costly part, this one must also change shadow map size and
    // resolution scale without a scene load, which is why both are compared below.
    m.SetQualitySettings(0);
    // Compared after Sanitized(), since the renderer is expected to hold the sanitized numbers and
    // not the raw preset.
    const QualitySettings low = QualitySettings::Low().Sanitized();
    const QualitySettings& now = Renderer::Get().quality();
    EXPECT_FALSE(now.shadowsEnabled);
    EXPECT_EQ(now.shadowMapSize, low.shadowMapSize);
    EXPECT_EQ(now.resolutionScale, low.resolutionScale);
    EXPECT_EQ(now.particleCountMultiplier, low.particleCountMultiplier);
    EXPECT_EQ(now.drawDistanceM, low.drawDistanceM);
    EXPECT_EQ(prefs().GetInt(keys::kQualityLevel), 0);
    EXPECT_EQ(ColorOf(m.QualityLevel[0]), m.onColor);
    EXPECT_EQ(ColorOf(m.QualityLevel[1]), m.offColor);

    test::LogCapture log;
    m.SetQualitySettings(5);
    EXPECT_EQ(prefs().GetInt(keys::kQualityLevel), 0) << "a level that does not exist is not saved";
    EXPECT_EQ(Renderer::Get().quality().drawDistanceM, low.drawDistanceM);
    EXPECT_EQ(log.errorCount(), 1);
}

TEST_F(SettingsManagerTest, EachQualityLevelGivesTheDynamicResolutionItsRange) {
    SettingsManager& m = Make();
    Frames(1);
    const DynamicResolution& dynamic = DynamicResolution::Get();
    for (int level = 0; level < QualityLevels::Get().count(); ++level) {
        SCOPED_TRACE(level);
        m.SetQualitySettings(level);
        // Levels are numbered as int but stored in a container indexed by size_t, hence the cast;
        // level never goes below 0 here.
        const QualityPreset& preset = QualityLevels::Get().levels()[static_cast<std::size_t>(level)];
        EXPECT_TRUE(dynamic.active());
        // The upper end of the range comes from the level's sanitized resolution scale and the
        // lower end from the preset's own minimum. A preset whose minimum reached its resolution
        // scale would fail the strict comparison below.
        EXPECT_FLOAT_EQ(dynamic.maxScale(), preset.settings.Sanitized().resolutionScale);
        EXPECT_FLOAT_EQ(dynamic.minScale(), preset.minResolutionScale);
        EXPECT_LT(dynamic.minScale(), dynamic.maxScale()) << "a range to move in";
        EXPECT_FLOAT_EQ(dynamic.scale(), Renderer::Get().quality().resolutionScale)
            << "starts at the level's look";
    }
}

TEST_F(SettingsManagerTest, FrameRateTargetIsSavedAppliedAndRestored) {
    SettingsManager& m = Make();
    Frames(1);
    EXPECT_EQ(DynamicResolution::Get().targetFps(), 60) << "the default";
    EXPECT_EQ(ColorOf(m.FrameRateTarget[1]), m.onColor);
    EXPECT_EQ(ColorOf(m.FrameRateTarget[0]), m.offColor);

    m.SetFrameRateTarget(0);
    EXPECT_EQ(prefs().TypeOf(keys::kTargetFrameRate), PreferenceStore::Type::Int);
    // The store holds the rate itself, not the button's index: button 0 saves 30. Reordering the
    // buttons would therefore not change what a saved choice means.
    EXPECT_EQ(prefs().GetInt(keys::kTargetFrameRate), 30);
    EXPECT_EQ(DynamicResolution::Get().targetFps(), 30);
    EXPECT_EQ(ColorOf(m.FrameRateTarget[0]), m.onColor);
    EXPECT_EQ(ColorOf(m.FrameRateTarget[1]), m.offColor);

    test::LogCapture log;
    // With two buttons, 2 and -1 are the nearest indices outside the range. Each must log one
    // error and leave both the store and the running target at 30.
    m.SetFrameRateTarget(2);
    m.SetFrameRateTarget(-1);
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_EQ(prefs().GetInt(keys::kTargetFrameRate), 30) << "nothing saved";
    EXPECT_EQ(DynamicResolution::Get().targetFps(), 30);

    // A restart: the saved target is in force again once the garage's settings start.
    Destroy(m.gameObject());
    Frames(1);
    // Puts the running target back to 60, so that the 30 seen after the new manager's first frame
    // must come from the store and not from a value left over in the service.
    DynamicResolution::Get().SetTargetFps(60);
    SettingsManager& again = Make();
    Frames(1);
    EXPECT_EQ(DynamicResolution::Get().targetFps(), 30);
    EXPECT_EQ(ColorOf(again.FrameRateTarget[0]), again.onColor);
}

TEST_F(SettingsManagerTest, AnOddSavedFrameRateMeansTheDefault) {
    // Only 30 and 60 are offered, so a plausible 45 is turned down just like zero, a negative or a
    // huge number. No manager is needed, as the function is static and reads the store.
    for (int saved : {45, 0, -60, 1000}) {
        prefs().SetInt(keys::kTargetFrameRate, saved);
        EXPECT_EQ(SettingsManager::SavedFrameRateTarget(), 60) << saved;
    }
    // Replaces the last integer under the same key. The number alone would be acceptable, so
    // falling back to 60 shows that the stored type is checked too.
    prefs().SetFloat(keys::kTargetFrameRate, 30.0f);
    EXPECT_EQ(SettingsManager::SavedFrameRateTarget(), 60) << "a float is not a saved choice";
    prefs().SetInt(keys::kTargetFrameRate, 30);
    EXPECT_EQ(SettingsManager::SavedFrameRateTarget(), 30);
}

TEST_F(SettingsManagerTest, VolumesGoToTheMixerInDecibelsWithSilenceAtZero) {
    SettingsManager& m = Make();
    Frames(1);
    struct Case {
        float value;
        float db;
    };
    // The curve is 20 * log10(value): 0.5 gives about -6.02 dB. Input is first limited to 0..1, so
    // 3 acts as 1 and -0.2 as 0. The tiny 1e-9 would come to -180 dB and is sent as silence
    // instead, yet it is saved unchanged because it lies within the range.
    for (Case c :
         {Case{1.0f, 0.0f}, Case{0.5f, -6.0206f}, Case{0.35f, -9.1186f}, Case{0.0f, AudioMixer::kSilentDb},
          Case{1e-9f, AudioMixer::kSilentDb}, Case{-0.2f, AudioMixer::kSilentDb}, Case{3.0f, 0.0f}}) {
        SCOPED_TRACE(c.value);
        m.MusicValueChange(c.value);
        m.SoundValueChange(c.value);
        EXPECT_NEAR(MixerDb("Music Volume"), c.db, 1e-3f);
        EXPECT_NEAR(MixerDb("Sound Volume"), c.db, 1e-3f);
        EXPECT_FLOAT_EQ(prefs().GetFloat(keys::kMusicValue), std::clamp(c.value, 0.0f, 1.0f));
    }
    m.MusicValueChange(0.0f);
    AudioMixer::GroupId music = 0;
    ASSERT_TRUE(AudioService::Get().mixer().FindGroup("Music", music));
    // Exactly zero, not merely small: turning a decibel value back into gain with 10^(dB/20) never
    // reaches 0 for a finite level, so the silent level needs a case of its own.
    EXPECT_EQ(AudioService::Get().mixer().GroupGain(music), 0.0f) << "volume 0 is silence";

    // Sets a known value first, so that both the store and the mixer can be seen to keep it when
    // the next call is refused.
    m.MusicValueChange(0.5f);
    test::LogCapture log;
    // Clamping alone would not stop this value: comparisons with NaN are false, so std::clamp
    // returns it as it is. It has to be rejected before the clamp's result is used.
    m.MusicValueChange(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(prefs().GetFloat(keys::kMusicValue), 0.5f) << "no NaN reaches the store";
    EXPECT_NEAR(MixerDb("Music Volume"), -6.0206f, 1e-3f);
    EXPECT_EQ(log.errorCount(), 1);
}

TEST_F(SettingsManagerTest, PrivacyPolicyOpensOnlyAWebAddress) {
    SettingsManager& m = Make();
    UrlOpener& opener = engine().GetService<UrlOpener>();
    struct Case {
        const char* url;
        bool opens;
    };
    for (Case c : {Case{"https://tarvano.example.com/privacy", true}, Case{"file:///etc/passwd", false},
                   Case{"", false}}) {
        SCOPED_TRACE(c.url);
        // Changed after the manager exists, so the address must be read from the configuration at
        // the moment OpenURL runs.
        Config().mutableValues().privacyPolicyUrl = c.url;
        // The opener keeps its list across the cases, so each case checks growth by one or by none
        // and not an absolute size.
        std::size_t before = opener.opened().size();
        test::LogCapture log;
        m.OpenURL();
        EXPECT_EQ(opener.opened().size(), before + (c.opens ? 1 : 0));
        EXPECT_EQ(log.errorCount(), c.opens ? 0 : 1);
    }
}

}  // namespace
}  // namespace tv
