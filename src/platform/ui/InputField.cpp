/*
 * Keeps a line of text that is edited at its end while UiSystem has this field focused. Typed and
 * set text alike pass through Apply, which cleans it, stores it, refreshes the labels and then
 * notifies. Gaining focus saves the text, so that a cancelled edit can put it back before
 * onEndEdit fires. LateUpdate places the caret from the label's layout.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/input/InputService.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/UiSystem.h"

namespace tv::ui {

std::string InputField::Clip(std::string text) const {
    // Only printable text: a pasted newline or tab must not end up in a one-line field.
    std::string clean;
    clean.reserve(text.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        // DecodeUtf8 moves i past one character, so start to i spans its bytes. Control characters
        // are skipped before the limit is tested and don't use it up: with a limit of 3, a,
        // newline, b, c, d becomes abc.
        std::size_t start = i;
        char32_t cp = DecodeUtf8(text, i);
        if (cp < 0x20 || cp == 0x7F) continue;
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        if (cp == 0xFFFD && text.compare(start, 3, "\xEF\xBF\xBD") != 0) {
            AppendUtf8(clean, cp);  // broken bytes become one replacement character
        } else {
            clean.append(text, start, i - start);
        }
        ++count;
    }
    return clean;
}

void InputField::Apply(std::string text, bool notify) {
    std::string clipped = Clip(std::move(text));
    // Compared after clipping, so typing against the limit raises no event.
    if (clipped == text_) {
        UpdateVisuals();
        return;
    }
    text_ = std::move(clipped);
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string text) {
    Apply(std::move(text), true);
}
void InputField::SetTextWithoutNotify(std::string text) {
    Apply(std::move(text), false);
}

bool InputField::isFocused() const {
    UiSystem* ui = Engine::Current().FindService<UiSystem>();
    return ui && ui->focused() == this;
}

void InputField::ActivateInputField() {
    if (IsInteractable()) UiSystem::Get().SetFocus(this);
}

void InputField::DeactivateInputField() {
    if (isFocused()) UiSystem::Get().ClearFocus(false);
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::OnFocusGained() {
    textAtFocus_ = text_;
    caretTimer_ = 0.0;
}

// A cancelled edit fires onValueChanged if the text differs, then onEndEdit with the restored
// text; listeners get onEndEdit either way.
void InputField::OnFocusLost(bool cancelled) {
    if (cancelled) Apply(textAtFocus_, true);
    if (GameObject* c = caret_.get()) c->SetActive(false);
    onEndEdit.Invoke(text_);
}

void InputField::Update() {
    if (!isFocused()) return;
    if (!IsInteractable()) {
        UiSystem::Get().ClearFocus(false);
        return;
    }
    InputService& in = InputService::Get();
    // Edits are gathered in a copy, so a character typed and deleted within one frame raises no
    // event. Enter is checked afterwards, so onEndEdit includes that frame's text.
    std::string next = text_;
    if (!in.textThisFrame().empty()) next += in.textThisFrame();
    if (in.GetKeyDownOrRepeat(SDL_SCANCODE_BACKSPACE) && !next.empty()) {
        // Back up over one whole UTF-8 character.
        std::size_t cut = next.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(next[cut]) & 0xC0) == 0x80) --cut;
        // Bytes of the form 10xxxxxx continue a character: for C3 A9 the cut moves from A9 back to
        // C3 and both go.
        next.erase(cut);
    }
    if (next != text_) {
        Apply(std::move(next), true);
        caretTimer_ = 0.0;
    }
    if (in.GetKeyDown(SDL_SCANCODE_RETURN) || in.GetKeyDown(SDL_SCANCODE_KP_ENTER)) {
        UiSystem::Get().ClearFocus(false);
    } else if (in.GetKeyDown(SDL_SCANCODE_ESCAPE)) {
        UiSystem::Get().ClearFocus(true);
    }
}

void InputField::UpdateVisuals() {
    if (Label* t = textComponent.get()) {
        t->richText = false;  // what the player types is shown as typed
        t->SetText(text_);
    }
    if (Label* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::LateUpdate() {
    UpdateVisuals();
    Label* label = textComponent.get();
    bool focused = isFocused();
    // The caret is made on first focus; once it exists this goes on unfocused too, to hide it.
    if (!label || (!focused && !caret_)) return;
    if (!caret_) {
        GameObject& c = GameObject::Create("Caret", &label->transform());
        auto& rt = c.AddComponent<RectTransform>();
        rt.pivot = {0.5f, 0.0f};
        auto& img = c.AddComponent<Image>();
        img.color = style::kAccent;
        img.raycastTarget = false;
        caret_ = Ref<GameObject>(c);
    }
    caretTimer_ += Engine::Current().time().unscaledDeltaTime;
    // Shown for the first half of each second; edits reset the timer, so it stays visible while
    // typing.
    bool visible = focused && std::fmod(caretTimer_, 1.0) < 0.5;
    GameObject& c = *caret_;
    c.SetActive(visible);
    if (!visible) return;
    auto* labelRt = label->gameObject().GetComponent<RectTransform>();
    auto* rt = c.GetComponent<RectTransform>();
    if (!labelRt || !rt) return;
    const TextLayoutResult& layout = label->Layout();
    // The laid-out size can differ from fontSize when the label fits its text. At size 40 the
    // caret is 46 tall and starts 10 below the layout's caret point.
    float size = layout.fontSize > 0 ? layout.fontSize : label->fontSize;
    rt->sizeDelta = {3.0f, size * 1.15f};
    rt->anchoredPosition = layout.caret + glm::vec2(3.0f, -size * 0.25f) - labelRt->rect().center();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // TryCurrent comes first because isFocused asks for the current engine. The edit ends
    // uncancelled, keeping what was typed.
    if (Engine::TryCurrent() && isFocused()) UiSystem::Get().ClearFocus(false);
}

}  // namespace tv::ui
