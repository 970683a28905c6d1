/*
 * Turns table keys into label text and keeps it current: Localize fills a component's fields and
 * refreshes it, and the language listener refreshes it again.
 */
#include "garage/GarageText.h"

#include "platform/engine/GameObject.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Label.h"

namespace tv {

std::string GarageText(std::string_view key, std::string_view fallback) {
    Localization& loc = Loc();
    return loc.Has(key) ? loc.Get(key) : std::string(fallback);
}

void LocalizedText::Awake() {
    listener_ = Loc().AddLanguageListener([this](int) { Refresh(); });
    Refresh();
}

void LocalizedText::OnDestroy() {
    // The listener captures this object, so it must go before the object does.
    if (listener_) Loc().RemoveLanguageListener(listener_);
}

void LocalizedText::Refresh() {
    // An empty key leaves the label alone, so a Refresh before Localize has set the fields changes
    // nothing.
    if (key.empty()) return;
    ui::Label* label = GetComponent<ui::Label>();
    if (!label) return;
    std::string text = GarageText(key, fallback);
    label->SetText(upperCase ? Loc().ToUpper(text) : text);
}

LocalizedText& Localize(ui::Label& label, std::string key, std::string fallback, bool upperCase) {
    LocalizedText& t = label.gameObject().AddComponent<LocalizedText>();
    t.key = std::move(key);
    t.fallback = std::move(fallback);
    t.upperCase = upperCase;
    t.Refresh();
    return t;
}

}  // namespace tv
