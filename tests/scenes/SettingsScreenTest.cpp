/*
 * Builds the settings screen on a canvas, works its controls by object name and checks what
 * arrives in the saved preferences, the vehicle settings, the localization and the frame rate
 * target. Each test calls Build first, because the helpers reach the screen through the canvas it
 * creates. Whatever the screen must find on start, such as a translation table or a saved
 * preference, is put in place before Build. Tests that click or pick then call Open, since the
 * screen is built inactive. The last test leaves behaviour aside and measures the layout at
 * several screen sizes.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/GameConfig.h"
#include "core/SavedKeys.h"
#include "core/SettingsManager.h"
#include "platform/localization/Localization.h"
#include "platform/render/DynamicResolution.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicle/VehicleSettings.h"
#include "scenes/SettingsScreen.h"
#include "support/TestEngine.h"

// The core tests do not link the scenes library; the one builder they need is compiled in here.

namespace tv {
namespace {

class SettingsScreenTest : public test::EngineFixture {
  protected:
    // Fixes the locale before any test builds the screen, so the English texts expected below do
    // not depend on the machine's language.
    SettingsScreenTest() { Loc().SetDeviceLocaleOverride("en_US"); }

    // One frame runs before the manager is returned, so checks made straight after Build see the
    // screen after its first update.
    SettingsManager& Build() {
        canvas = &ui::CreateCanvas("Canvas");
        ui::RectTransform& safe = ui::CreateSafeArea(*canvas);
        SettingsManager& m = scenes::BuildSettingsScreen(safe.transform());
        Frames(1);
        return m;
    }
    // The name is a path below settingsPanel, so a child can be reached too, as in
    // "FrameRateTarget0/Text".
    GameObject& Find(const std::string& name) {
        Transform* t = canvas->transform().Find("SafeArea/settingsScreen/settingsPanel/" + name);
        if (!t) ADD_FAILURE() << name << " not found";
        return t->gameObject();
    }
    // Finds the screen even while it is inactive, which the first test relies on. Returns null
    // when the path is missing, so that a test can assert on it.
    GameObject* Screen() {
        Transform* t = canvas->transform().Find("SafeArea/settingsScreen");
        return t ? &t->gameObject() : nullptr;
    }
    // Stands in for the garage, which activates the screen in the game.
    void Open() {
        Screen()->SetActive(true);
        Frames(20);
    }
    // ClickObject answers with a string; anything but an empty one fails the test and is printed
    // with the object's name.
    void Click(GameObject& g) { EXPECT_EQ(ui::UiSystem::Get().ClickObject(g), "") << g.name(); }
    // The item is a position counted from zero. Its object is looked up a frame after Show, once
    // the list is open. The assertion leaves only this helper, so the calling test carries on
    // after a failure.
    void Pick(const std::string& dropdown, int item) {
        auto* d = Find(dropdown).GetComponent<ui::Dropdown>();
        d->Show();
        Frames(1);
        ASSERT_NE(d->ItemObject(item), nullptr);
        Click(*d->ItemObject(item));
        Frames(1);
    }
    // Null until Build runs.
    ui::Canvas* canvas = nullptr;
};

TEST_F(SettingsScreenTest, EveryControlIsNamedAndWiredToTheManager) {
    SettingsManager& m = Build();
    GameObject* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->activeSelf()) << "the garage opens it";
    // The manager would count as inactive if it sat below the closed screen, so it has to live on
    // an object outside it.
    EXPECT_TRUE(m.gameObject().activeInHierarchy());
    EXPECT_TRUE(Prefs().HasKey(keys::kControllerType)) << "the saved settings apply before the screen opens";
    EXPECT_EQ(m.ControllerType.size(), 3u);
    EXPECT_EQ(m.QualityLevel.size(), 3u);

    Open();
    // The digit in the button's name is the value stored: ControllerType2 saves 2, and the live
    // vehicle settings must follow at once.
    Click(Find("ControllerType2"));
    EXPECT_EQ(Prefs().GetInt(keys::kControllerType), 2);
    EXPECT_EQ(VehicleSettings::Get().mobileControlType, 2);
    Click(Find("QualityLevel0"));
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Prefs().GetInt(keys::kQualityLevel, -1), 0);
    Pick("unitDropdown", 1);
    EXPECT_EQ(Prefs().GetInt(keys::kUnit), 1);
    EXPECT_EQ(VehicleSettings::Get().speedUnit, SpeedUnit::Mph);
    // List position and stored value differ here: item 1, the manual gearbox, is saved as 0.
    Pick("gearDropdown", 1);
    EXPECT_EQ(Prefs().GetInt(keys::kGear, -1), 0);
    Pick("languageDropdown", 5);
    EXPECT_EQ(Prefs().GetInt(keys::kLanguage), 5);
    EXPECT_EQ(Loc().selectedLanguage(), 5);
    Find("musicSlider").GetComponent<ui::Slider>()->SetValue(0.8f);
    Find("soundSlider").GetComponent<ui::Slider>()->SetValue(0.1f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat(keys::kMusicValue), 0.8f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat(keys::kSoundValue), 0.1f);
    // Set after Build, so the button has to read the address when it is clicked.
    Config().mutableValues().privacyPolicyUrl = "https://tarvano.example.com/privacy";
    Click(Find("OpenURL"));
    ASSERT_EQ(engine().GetService<UrlOpener>().opened().size(), 1u);
}

TEST_F(SettingsScreenTest, LanguagesAreListedByTheirOwnNames) {
    ASSERT_TRUE(Loc().LoadDefaultTable());
    Build();
    auto* d = Find("languageDropdown").GetComponent<ui::Dropdown>();
    // The order matters as much as the names, because the position in the list is the number saved
    // as the language.
    EXPECT_EQ(d->options(),
              (std::vector<std::string>{"English", "Français", "Deutsch", "Italiano", "Español", "Türkçe"}));
}

TEST_F(SettingsScreenTest, TextsFollowALanguageChangeLive) {
    test::TempDir dir;
    const auto table = dir.path() / "ui_table.tsv";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before Load reads it. Languages count from the first column after the key, which makes
    // German number 2. The text of soundTitle is left out on purpose.
    std::ofstream(table) << "key\ten\tfr\tde\tit\tes\ttr\n"
                            "languageName\tEnglish\tFrançais\tDeutsch\tItaliano\tEspañol\tTürkçe\n"
                            "Music\tMusic\tMusique\tMusik\tMusica\tMúsica\tMüzik\n"
                            "Manual\tManual\tManuelle\tManuell\tManuale\tManual\tManuel\n";
    ASSERT_TRUE(Loc().Load(table));
    // Starts after Load, so only errors from building and running the screen are counted.
    test::LogCapture log;
    Build();
    Open();
    auto* title = Find("musicTitle").GetComponent<ui::Label>();
    auto* gear = Find("gearDropdown").GetComponent<ui::Dropdown>();
    EXPECT_EQ(title->text(), "Music");
    // Moves off the first entry before the language changes, so a refill that reset the choice
    // would show in the caption.
    gear->SetValue(1);
    Pick("languageDropdown", 2);
    EXPECT_EQ(title->text(), "Musik");
    EXPECT_EQ(gear->captionText->text(), "Manuell") << "dropdown entries too, keeping the choice";
    EXPECT_EQ(Find("soundTitle").GetComponent<ui::Label>()->text(), "Effects") << "English until translated";
    EXPECT_EQ(log.errorCount(), 0) << "a text the table lacks is not an error per frame";
}

TEST_F(SettingsScreenTest, FrameRateRowIsWiredAndSpeaksEveryLanguage) {
    ASSERT_TRUE(Loc().LoadDefaultTable());
    SettingsManager& m = Build();
    Open();
    ASSERT_EQ(m.FrameRateTarget.size(), 2u);
    // Both buttons are clicked, so whichever rate was the default, at least one click has to
    // change it.
    Click(Find("FrameRateTarget0"));
    EXPECT_EQ(Prefs().GetInt(keys::kTargetFrameRate), 30);
    EXPECT_EQ(DynamicResolution::Get().targetFps(), 30);
    Click(Find("FrameRateTarget1"));
    EXPECT_EQ(Prefs().GetInt(keys::kTargetFrameRate), 60);
    EXPECT_EQ(DynamicResolution::Get().targetFps(), 60);

    auto text = [&](const std::string& path) { return Find(path).GetComponent<ui::Label>()->text(); };
    const std::vector<std::string> titles{"Frame rate",           "Fréquence d'images", "Bildrate",
                                          "Frequenza fotogrammi", "Tasa de fotogramas", "Kare hızı"};
    // Stops here when a language is added without a title in the list above.
    ASSERT_EQ(Loc().languages().size(), titles.size());
    for (int language = 0; language < static_cast<int>(titles.size()); ++language) {
        SCOPED_TRACE(language);
        Loc().SetLanguage(language);
        // Labels take up the new language on the next frame.
        Frames(1);
        EXPECT_EQ(text("frameRateTitle"), titles[static_cast<std::size_t>(language)]);
        EXPECT_EQ(text("FrameRateTarget0/Text"), Loc().Get("Fps30"));
        EXPECT_EQ(text("FrameRateTarget1/Text"), Loc().Get("Fps60"));
        EXPECT_NE(text("FrameRateTarget1/Text").find("60"), std::string::npos);
    }
}

TEST_F(SettingsScreenTest, TheDailyAdvertLimitIsSavedShownAndSpeaksEveryLanguage) {
    ASSERT_TRUE(Loc().LoadDefaultTable());
    Prefs().SetInt(keys::kAdsPerDay, 4);  // hand-edited: shown as the next larger choice
    SettingsManager& m = Build();
    Open();
    auto* dropdown = Find("adsPerDayDropdown").GetComponent<ui::Dropdown>();
    // This is a position in the list, not a number of adverts, though both are 4 here.
    EXPECT_EQ(dropdown->value(), 4);
    EXPECT_EQ(Prefs().GetInt(keys::kAdsPerDay), 4) << "showing the setting does not change it";
    Pick("adsPerDayDropdown", 0);
    EXPECT_EQ(Prefs().GetInt(keys::kAdsPerDay), 0);
    // Position 5 is the last entry and stores 10, so positions are not saved as they are.
    Pick("adsPerDayDropdown", 5);
    EXPECT_EQ(Prefs().GetInt(keys::kAdsPerDay), 10);
    test::LogCapture log;
    // A value of 6 is refused: one error is logged and the 10 saved before stays.
    m.SetRewardedAdsPerDay(6);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(Prefs().GetInt(keys::kAdsPerDay), 10);

    auto text = [&](const std::string& path) { return Find(path).GetComponent<ui::Label>()->text(); };
    const std::vector<std::string> titles{"Rewarded adverts per day",       "Pubs récompensées par jour",
                                          "Belohnte Werbung pro Tag",       "Pubblicità con premio al giorno",
                                          "Anuncios con recompensa al día", "Günlük ödüllü reklam"};
    for (int language = 0; language < static_cast<int>(titles.size()); ++language) {
        SCOPED_TRACE(language);
        Loc().SetLanguage(language);
        Frames(1);
        EXPECT_EQ(text("adsPerDayTitle"), titles[static_cast<std::size_t>(language)]);
        // The same dropdown is read for each language, so its entries must be retranslated in
        // place. The first is a translated text, the last a plain number.
        EXPECT_EQ(dropdown->options().front(), Loc().Get("NoLimit"));
        EXPECT_EQ(dropdown->options().back(), "10");
    }
}

TEST_F(SettingsScreenTest, FitsBelowTheHeaderAtEveryScreenSize) {
    Build();
    Open();
    const std::vector<std::string> controls{
        "ControllerType0",     "ControllerType1",   "ControllerType2", "QualityLevel0",
        "QualityLevel1",       "QualityLevel2",     "OpenURL",         "unitDropdown",
        "gearDropdown",        "languageDropdown",  "musicSlider",     "soundSlider",
        "controllerTypeTitle", "qualityLevelTitle", "unitTitle",       "gearTitle",
        "languageTitle",       "musicTitle",        "soundTitle",      "frameRateTitle",
        "FrameRateTarget0",    "FrameRateTarget1",  "adsPerDayTitle",  "adsPerDayDropdown"};
    // Covers 16:9 at two resolutions, the wide 20:9 and the narrow 4:3.
    for (glm::vec2 screen :
         {glm::vec2(1920, 1080), glm::vec2(1280, 720), glm::vec2(2400, 1080), glm::vec2(800, 600)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        ui::UiSystem::Get().SetScreenSize(screen);
        // No frame is stepped in this loop, so the layout is run by hand before anything is
        // measured.
        ui::UiSystem::Get().Layout();
        const float scale = canvas->scaleFactor();
        auto bounds = [&](const std::string& name) { return ui::EnsureRect(Find(name)).screenBounds(); };
        const ui::Rect panel =
            ui::EnsureRect(Screen()->transform().Find("settingsPanel")->gameObject()).screenBounds();
        // Style sizes are in canvas units and bounds in screen pixels, hence the scale: at 0.5,
        // the 110 units take 55 pixels. Y grows downwards, so min.y is the panel's top edge. The
        // checks allow one pixel for rounding.
        const float headerBottom = (ui::style::kSafeArea + 110.0f) * scale;
        EXPECT_GE(panel.min.y, headerBottom - 1.0f) << "clear of the garage header";
        EXPECT_LE(panel.max().y, screen.y - ui::style::kSafeArea * scale + 1.0f);
        EXPECT_GE(panel.min.x, ui::style::kSafeArea * scale - 1.0f);
        EXPECT_LE(panel.max().x, screen.x - ui::style::kSafeArea * scale + 1.0f);
        // Filled in the order of controls, so index i also gives the name of the other control in
        // an overlap message.
        std::vector<ui::Rect> rects;
        for (const std::string& name : controls) {
            ui::Rect r = bounds(name);
            EXPECT_TRUE(panel.Contains(r.min) && panel.Contains(r.max())) << name << " inside the panel";
            EXPECT_GE(r.size.y / scale, 59.0f) << name;
            for (std::size_t i = 0; i < rects.size(); ++i) {
                // Two rectangles are apart when one ends before the other starts on either axis.
                // Touching edges pass: one ending at x 100 is clear of one starting at 100.
                bool apart = r.max().x <= rects[i].min.x || rects[i].max().x <= r.min.x ||
                             r.max().y <= rects[i].min.y || rects[i].max().y <= r.min.y;
                EXPECT_TRUE(apart) << name << " overlaps " << controls[i];
            }
            rects.push_back(r);
        }
        // Controls meant for fingers must reach the full touch height, while titles only have to
        // pass the 59 units above.
        for (const char* button : {"ControllerType0", "QualityLevel0", "OpenURL", "unitDropdown",
                                   "musicSlider", "adsPerDayDropdown"}) {
            EXPECT_GE(bounds(button).size.y / scale, ui::style::kTouchTarget - 0.5f) << button;
        }
    }
}

}  // namespace
}  // namespace tv
