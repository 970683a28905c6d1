#pragma once
// A choice among strings. Clicking opens a list panel over everything on its canvas (a transparent
// blocker behind it closes it); clicking an item selects it. onValueChanged fires when a set changes
// the value (not when it stays the same). Values are clamped into the options.
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace tv::ui {

class Dropdown : public Selectable {
  public:
    UiEvent<int> onValueChanged;
    Ref<Label> captionText;  // shows the chosen option

    const std::vector<std::string>& options() const { return options_; }
    void SetOptions(std::vector<std::string> options);  // keeps the value when still in range
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();

    int value() const { return value_; }
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isExpanded() const;
    GameObject* listObject() const;           // the open list, or none
    GameObject* ItemObject(int index) const;  // button "Item N" of the open list, or none

    float itemHeight = 72.0f;
    int maxVisibleItems = 6;
    float listFontSize = 36.0f;

    void OnPointerClick(const PointerEventData& e) override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    int Clamp(int v) const;
    Ref<GameObject> list_;
    std::vector<std::string> options_;
    int value_ = 0;
};

}  // namespace tv::ui
