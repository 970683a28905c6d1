#include "platform/ui/NumberCounter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace tv::ui {

Label* NumberCounter::ResolveLabel() const {
    if (Label* l = label.get()) return l;
    return gameObject().GetComponent<Label>();
}

void NumberCounter::Show(long long v) {
    shown_ = v;
    if (Label* l = ResolveLabel()) l->SetText(formatter ? formatter(v) : std::to_string(v));
}

void NumberCounter::SetValue(long long target) {
    from_ = shown_;
    target_ = target;
    elapsed_ = 0.0;
    counting_ = durationSeconds > 0.0f && from_ != target_;
    if (!counting_) Show(target_);
}

void NumberCounter::SetValueInstant(long long v) {
    counting_ = false;
    from_ = target_ = v;
    Show(v);
}

void NumberCounter::SetLabelText(const std::string& text) {
    // A count left running would overwrite this text on its next frame; the count is taken as
    // arrived so the next one starts from the value rather than from where it was cut off.
    if (counting_) {
        counting_ = false;
        from_ = shown_ = target_;
    }
    if (Label* l = ResolveLabel()) l->SetText(text);
}

void NumberCounter::Update() {
    if (!counting_) return;
    const Time& t = Engine::Current().time();
    elapsed_ += unscaledTime ? t.unscaledDeltaTime : t.frameDeltaTime;
    double f = std::min(1.0, elapsed_ / durationSeconds);
    if (f >= 1.0 - 1e-9) {
        counting_ = false;
        Show(target_);
        return;
    }
    double eased = 1.0 - (1.0 - f) * (1.0 - f);  // fast at first, settling on the value
    Show(from_ + static_cast<long long>(std::llround(static_cast<double>(target_ - from_) * eased)));
}

}  // namespace tv::ui
