/*
 * Builds the garage's settings panel as a tree of UI objects and ties its controls to a
 * SettingsManager. The builder makes the manager first, then each row through small helpers that
 * create a control, place it and record its texts in the SettingsScreenView. The view keeps those
 * records for the life of the screen and rewrites the texts from them when the language changes.
 * Callbacks reach the manager through a Ref and do nothing once it no longer resolves. Button
 * groups and dropdowns report the index of a choice, so the order in which choices are added is
 * part of their meaning.
 */
#include "scenes/SettingsScreen.h"

#include <array>
#include <utility>
#include <vector>

#include "core/QualityLevels.h"
#include "core/SettingsManager.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/Localization.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Widgets.h"

namespace tv::scenes {
namespace {

// A table key with the text to show while the table lacks it. Controls store this pair rather than
// the finished text, so the text can be looked up again in another language.
struct TextRef {
    std::string key;
    std::string fallback;
};

// The half height of 400 holds the highest title, centred at y 340 and 60 tall (top edge 370), and
// the privacy button, centred at -300 and 100 tall (bottom edge -350).
constexpr glm::vec2 kPanelSize{1640.0f, 800.0f};
// The garage header bar takes the top of the safe area; the panel sits centred below it.
constexpr float kPanelOffsetY = -55.0f;
// The column centres lie at -400 and +400 from the middle of the panel.
constexpr float kColumnX = 400.0f;
constexpr glm::vec2 kGroupButtonSize{230.0f, 110.0f};
// The 230-wide buttons sit 15 apart, and three of them span 230 + 2 * 245 = 720, the width of the
// titles above them.
constexpr float kGroupButtonStep = 245.0f;
constexpr glm::vec2 kRowLabelSize{300.0f, 90.0f};
constexpr glm::vec2 kRowControlSize{420.0f, 90.0f};
// The right column's rows, top to bottom: unit, gearbox, language, music, effects, adverts per day.
constexpr float kRowY[] = {300.0f, 180.0f, 60.0f, -60.0f, -180.0f, -300.0f};
// Selected buttons: a deep cyan, so the white label stays readable on it.
constexpr ui::Color kSelectedButton{0.0f, 0.56f, 0.64f, 1.0f};

// The place in this array is the number handed to SetMobileController, so reordering the entries
// changes which control type a button selects.
const std::array<TextRef, 3> kControlTypeTexts{{
    {"TouchButtons", "Buttons"},
    {"Tilt", "Tilt"},
    {"SteeringWheel", "Wheel"},
}};

// Keeps every text of the screen in the selected language and opens the panel with a short pop.
class SettingsScreenView final : public Component {
  public:
    // Refresh skips an entry whose label no longer resolves, so a label may go before the view
    // does.
    struct LabelText {
        Ref<ui::Label> label;
        TextRef text;
    };
    // The options stand in the order of the dropdown's values, which Refresh has to keep.
    struct DropdownTexts {
        Ref<ui::Dropdown> dropdown;
        std::vector<TextRef> options;
    };
    std::vector<LabelText> labels;
    std::vector<DropdownTexts> dropdowns;
    // Kept apart from dropdowns because its options are language names from Loc().languages(), not
    // table keys. Refresh passes over it until the builder has set it.
    Ref<ui::Dropdown> languageDropdown;
    Ref<ui::RectTransform> panel;

    void Awake() override {
        // The listener captures this, so its id is kept for OnDestroy to remove it. The number
        // passed in is ignored, since Refresh looks up each text afresh.
        listener_ = Loc().AddLanguageListener([this](int) { Refresh(); });
        Refresh();
    }
    // Runs each time the screen is shown. Setting the scale back to 0.92 first gives every opening
    // the same start, and OutBack carries the scale slightly past 1 before it settles.
    void OnEnable() override {
        if (ui::RectTransform* p = panel.get()) {
            p->transform().SetLocalScale(glm::vec3(0.92f));
            DOScale(p->transform(), 1.0f, 0.2f).SetEase(Ease::OutBack);
        }
    }
    // Without this a later language change would call Refresh on a destroyed view.
    void OnDestroy() override { Loc().RemoveLanguageListener(listener_); }

    void Refresh() {
        for (const LabelText& l : labels) {
            if (ui::Label* label = l.label.get()) label->SetText(TableText(l.text.key, l.text.fallback));
        }
        for (const DropdownTexts& d : dropdowns) {
            ui::Dropdown* dropdown = d.dropdown.get();
            if (!dropdown) continue;
            // SetOptions takes the complete list, so all the options are looked up again in their
            // stored order.
            std::vector<std::string> options;
            for (const TextRef& t : d.options) options.push_back(TableText(t.key, t.fallback));
            dropdown->SetOptions(std::move(options));  // keeps the value, refreshes the caption
        }
        // A reloaded table may bring other languages.
        if (ui::Dropdown* d = languageDropdown.get()) {
            std::vector<std::string> names;
            for (const LanguageInfo& info : Loc().languages()) names.push_back(info.displayName);
            d->SetOptions(std::move(names));
        }
    }

  private:
    Localization::ListenerId listener_ = 0;
};

// Relies on the button's label being a child object named "Text". Callers must allow for null:
// they then leave that label out of the language updates.
ui::Label* ButtonLabel(ui::Button& button) {
    Transform* t = button.transform().Find("Text");
    return t ? t->gameObject().GetComponent<ui::Label>() : nullptr;
}

// Creates a left-aligned title and registers it with the view. Best fit lets a long translation
// shrink from the body size down to 20 within the given width.
ui::Label& SectionTitle(Transform& panel, const std::string& name, glm::vec2 position, float width,
                        SettingsScreenView& view, TextRef text) {
    ui::Label& l = ui::CreateLabel(panel, name, TableText(text.key, text.fallback), ui::style::kFontBody,
                                   true, {width, 60.0f});
    l.alignment = ui::TextAlign::Left;
    l.color = ui::style::kTextSecondary;
    l.bestFit = true;
    l.bestFitMinSize = 20.0f;
    ui::RectOf(l).SetPosition(position);
    // The text is moved away only here, after CreateLabel has used it for the first lookup.
    view.labels.push_back({l, std::move(text)});
    return l;
}

// A row of the right column: its title on the left, the control on the right.
void RowTitle(Transform& panel, const std::string& name, float y, SettingsScreenView& view, TextRef text) {
    ui::Label& l = ui::CreateLabel(panel, name, TableText(text.key, text.fallback), ui::style::kFontBody,
                                   false, kRowLabelSize);
    l.alignment = ui::TextAlign::Left;
    l.bestFit = true;
    l.bestFitMinSize = 20.0f;
    // This puts the title at x 170 and its control at 550. They are 380 apart, of which half of
    // each width takes 150 + 210 = 360, leaving a gap of 20.
    ui::RectOf(l).SetPosition({kColumnX - 230.0f, y});
    view.labels.push_back({l, std::move(text)});
}

// Shared by RowDropdown, RowSlider and the separately built language dropdown, so that all the
// controls line up.
glm::vec2 RowControlPosition(float y) {
    return {kColumnX + 150.0f, y};
}

ui::Button& GroupButton(Transform& panel, const std::string& name, int index, float y,
                        SettingsScreenView& view, TextRef text) {
    ui::Button& b = ui::CreateButton(panel, name, TableText(text.key, text.fallback), kGroupButtonSize);
    // Index 1 sits on the column's centre: indices 0, 1 and 2 give x -645, -400 and -155. The row
    // has room for three, as index 3 would land at x 90, over the right column's titles, which
    // begin at x 20.
    ui::RectOf(b).SetPosition({-kColumnX + (static_cast<float>(index) - 1.0f) * kGroupButtonStep, y});
    if (ui::Label* l = ButtonLabel(b)) {
        // Long words (Turkish "Direksiyon") shrink to one line instead of wrapping.
        l->wrap = false;
        l->bestFit = true;
        l->bestFitMinSize = 20.0f;
        view.labels.push_back({*l, std::move(text)});
    }
    return b;
}

// Shows the options in the current language at once and stores their keys for Refresh. The
// position in options is the value that onValueChanged reports.
ui::Dropdown& RowDropdown(Transform& panel, const std::string& name, float y, SettingsScreenView& view,
                          std::vector<TextRef> options) {
    std::vector<std::string> shown;
    for (const TextRef& t : options) shown.push_back(TableText(t.key, t.fallback));
    ui::Dropdown& d = ui::CreateDropdown(panel, name, shown, kRowControlSize);
    ui::RectOf(d).SetPosition(RowControlPosition(y));
    view.dropdowns.push_back({d, std::move(options)});
    return d;
}

// Takes no view, since the only text of a slider row is its title, which RowTitle registers.
ui::Slider& RowSlider(Transform& panel, const std::string& name, float y) {
    ui::Slider& s = ui::CreateSlider(panel, name, kRowControlSize);
    ui::RectOf(s).SetPosition(RowControlPosition(y));
    return s;
}

}  // namespace

// Asks Has before Get, so a missing key never reaches Get. The fallback is copied into the result,
// which therefore does not depend on how long the caller's view stays valid.
std::string TableText(std::string_view key, std::string_view fallback) {
    Localization& loc = Loc();
    return loc.Has(key) ? loc.Get(key) : std::string(fallback);
}

SettingsManager& BuildSettingsScreen(Transform& parent) {
    GameObject& managerObject = GameObject::Create("SettingsManager");
    SettingsManager& manager = managerObject.AddComponent<SettingsManager>();
    manager.onColor = kSelectedButton;
    manager.offColor = ui::style::kButton;
    // The manager and the screen are separate object trees, so either may go first. Callbacks copy
    // this handle and test it on each use instead of holding a bare reference.
    Ref<SettingsManager> m(manager);

    ui::RectTransform& screen = ui::CreateRect(parent, kSettingsScreenName);
    screen.Stretch();
    // The view sits on the object that is switched on and off, which is what makes its OnEnable
    // run on each opening.
    SettingsScreenView& view = screen.gameObject().AddComponent<SettingsScreenView>();
    ui::Image& panelImage = ui::CreatePanel(screen.transform(), "settingsPanel", kPanelSize);
    ui::RectOf(panelImage).SetPosition({0.0f, kPanelOffsetY});
    view.panel = ui::RectOf(panelImage);
    Transform& panel = panelImage.transform();

    // ---- left column: the two button groups and the privacy policy
    SectionTitle(panel, "controllerTypeTitle", {-kColumnX, 340.0f}, 720.0f, view,
                 {"ControlType", "Controls"});
    for (int i = 0; i < static_cast<int>(kControlTypeTexts.size()); ++i) {
        ui::Button& b = GroupButton(panel, "ControllerType" + std::to_string(i), i, 245.0f, view,
                                    kControlTypeTexts[static_cast<std::size_t>(i)]);
        b.onClick.AddListener([m, i] {
            if (SettingsManager* s = m.get()) s->SetMobileController(i);
        });
        // Buttons are appended in index order, so ControllerType[i] is the button that calls
        // SetMobileController(i). The quality and frame-rate lists follow the same rule.
        manager.ControllerType.emplace_back(b);
    }
    SectionTitle(panel, "qualityLevelTitle", {-kColumnX, 130.0f}, 720.0f, view, {"Graphics", "Graphics"});
    const auto& levels = QualityLevels::Get().levels();
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const QualityPreset& level = levels[static_cast<std::size_t>(i)];
        ui::Button& b = GroupButton(panel, "QualityLevel" + std::to_string(i), i, 35.0f, view,
                                    {level.nameKey, level.fallbackName});
        b.onClick.AddListener([m, i] {
            if (SettingsManager* s = m.get()) s->SetQualitySettings(i);
        });
        manager.QualityLevel.emplace_back(b);
    }
    SectionTitle(panel, "frameRateTitle", {-kColumnX, -80.0f}, 720.0f, view, {"FrameRate", "Frame rate"});
    for (int i = 0; i < static_cast<int>(std::size(SettingsManager::kFrameRateTargets)); ++i) {
        // A target of 60 gives the key "Fps60" and the fallback "60 FPS". The callback passes the
        // index of the target, not the rate.
        const std::string fps =
            std::to_string(SettingsManager::kFrameRateTargets[static_cast<std::size_t>(i)]);
        ui::Button& b = GroupButton(panel, "FrameRateTarget" + std::to_string(i), i, -170.0f, view,
                                    {"Fps" + fps, fps + " FPS"});
        b.onClick.AddListener([m, i] {
            if (SettingsManager* s = m.get()) s->SetFrameRateTarget(i);
        });
        manager.FrameRateTarget.emplace_back(b);
    }
    ui::Button& privacy =
        ui::CreateButton(panel, "OpenURL", TableText("PrivacyPolicy", "Privacy policy"), {720.0f, 100.0f});
    ui::RectOf(privacy).SetPosition({-kColumnX, -300.0f});
    // This button is not made by GroupButton, so its label is registered by hand. The key and
    // fallback must match those given to CreateButton, or the text would change at the next
    // Refresh.
    if (ui::Label* l = ButtonLabel(privacy)) view.labels.push_back({*l, {"PrivacyPolicy", "Privacy policy"}});
    privacy.onClick.AddListener([m] {
        if (SettingsManager* s = m.get()) s->OpenURL();
    });

    // ---- right column: dropdowns and sliders
    RowTitle(panel, "unitTitle", kRowY[0], view, {"SpeedUnit", "Speed unit"});
    ui::Dropdown& unit =
        RowDropdown(panel, "unitDropdown", kRowY[0], view, {{"Kmh", "km/h"}, {"Mph", "mph"}});
    unit.onValueChanged.AddListener([m](int v) {
        if (SettingsManager* s = m.get()) s->SetUnits(v);
    });
    manager.unitDropdown = unit;

    RowTitle(panel, "gearTitle", kRowY[1], view, {"Gearbox", "Gearbox"});
    ui::Dropdown& gear = RowDropdown(panel, "gearDropdown", kRowY[1], view,
                                     {{"Automatic", "Automatic"}, {"Manual", "Manual"}});
    // The value is the option's index, so SetAutomaticGear receives 0 for automatic and 1 for
    // manual.
    gear.onValueChanged.AddListener([m](int v) {
        if (SettingsManager* s = m.get()) s->SetAutomaticGear(v);
    });
    manager.gearDropdown = gear;

    RowTitle(panel, "languageTitle", kRowY[2], view, {"Language", "Language"});
    // Built without RowDropdown, as the names have no table keys. Its index goes to SetLanguage,
    // so the names must stay in the order of Loc().languages(), here and in Refresh.
    std::vector<std::string> languageNames;
    for (const LanguageInfo& info : Loc().languages()) languageNames.push_back(info.displayName);
    ui::Dropdown& language = ui::CreateDropdown(panel, "languageDropdown", languageNames, kRowControlSize);
    ui::RectOf(language).SetPosition(RowControlPosition(kRowY[2]));
    language.onValueChanged.AddListener([m](int v) {
        if (SettingsManager* s = m.get()) s->SetLanguage(v);
    });
    manager.languageDropdown = language;
    view.languageDropdown = language;

    RowTitle(panel, "musicTitle", kRowY[3], view, {"Music", "Music"});
    ui::Slider& music = RowSlider(panel, "musicSlider", kRowY[3]);
    music.onValueChanged.AddListener([m](float v) {
        if (SettingsManager* s = m.get()) s->MusicValueChange(v);
    });
    manager.musicSlider = music;

    RowTitle(panel, "soundTitle", kRowY[4], view, {"Sound", "Effects"});
    ui::Slider& sound = RowSlider(panel, "soundSlider", kRowY[4]);
    sound.onValueChanged.AddListener([m](float v) {
        if (SettingsManager* s = m.get()) s->SoundValueChange(v);
    });
    manager.soundSlider = sound;

    RowTitle(panel, "adsPerDayTitle", kRowY[5], view, {"RewardedAdsPerDay", "Rewarded adverts per day"});
    std::vector<TextRef> perDay;
    // A choice of 0 is shown as "No limit" and any other as its digits. The callback passes on the
    // position in kAdsPerDayChoices, not the number of adverts.
    for (int choice : SettingsManager::kAdsPerDayChoices)
        perDay.push_back(choice == 0 ? TextRef{"NoLimit", "No limit"} : TextRef{"", std::to_string(choice)});
    ui::Dropdown& ads = RowDropdown(panel, "adsPerDayDropdown", kRowY[5], view, std::move(perDay));
    ads.onValueChanged.AddListener([m](int v) {
        if (SettingsManager* s = m.get()) s->SetRewardedAdsPerDay(v);
    });
    manager.adsPerDayDropdown = ads;

    // Hidden only once everything is built. Activating it later runs the view's OnEnable and with
    // it the opening pop.
    screen.gameObject().SetActive(false);
    return manager;
}

}  // namespace tv::scenes
