#pragma once
// A label that counts from the value it shows to a new one (prizes, balances). The text comes from a
// formatter (the game passes its "N0" money format); SetValue animates over durationSeconds,
// SetValueInstant and SetLabelText write at once.
#include <functional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/UiComponent.h"

namespace tv::ui {

class NumberCounter : public UiComponent {
  public:
    Ref<Label> label;                                 // none: the Label on the same object
    std::function<std::string(long long)> formatter;  // none: plain digits
    float durationSeconds = 0.5f;
    bool unscaledTime = false;

    void SetValue(long long target);  // counts from the shown value
    void SetValueInstant(long long value);
    void SetLabelText(const std::string& text);  // text only; the value is kept, a running count stops
    long long value() const { return target_; }  // where it is counting to
    long long shownValue() const { return shown_; }
    bool isCounting() const { return counting_; }

    void Update() override;

  private:
    Label* ResolveLabel() const;
    void Show(long long v);

    long long from_ = 0;
    long long target_ = 0;
    long long shown_ = 0;
    double elapsed_ = 0.0;
    bool counting_ = false;
};

}  // namespace tv::ui
