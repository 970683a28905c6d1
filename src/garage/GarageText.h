#pragma once
// Localized texts of the garage screens: a "UI Table" entry, or an English fallback while the table
// lacks the key; and a component that keeps a label on its entry when the player changes language.
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace tv {

namespace ui {
class Label;
}

std::string GarageText(std::string_view key, std::string_view fallback);

// On a label's object: sets the label's text from the table now and after every language change.
class LocalizedText : public Component {
  public:
    std::string key;
    std::string fallback;
    bool upperCase = false;

    void Awake() override;
    void OnDestroy() override;
    void Refresh();

  private:
    std::uint64_t listener_ = 0;
};

// Adds a LocalizedText to the label's object and shows its text.
LocalizedText& Localize(ui::Label& label, std::string key, std::string fallback, bool upperCase = false);

}  // namespace tv
