/*
 * Keeps a list of options with a chosen index and opens a temporary list to pick from. Show builds
 * that list under the outermost canvas, places it beside the dropdown and wires each item to
 * SetValue and Hide. The list exists only while open, so list_ doubles as the expanded flag. Hide
 * is the single way out, used by item clicks, the blocker, a second click, disabling and
 * destruction.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace tv::ui {

namespace {

// The full-screen catcher behind an open list: a click anywhere else closes it.
class DropdownBlocker final : public PointerTarget {
  public:
    Ref<Dropdown> owner;
    std::uint8_t handledEvents() const override { return kDown | kClick; }
    void OnPointerClick(const PointerEventData&) override {
        if (Dropdown* d = owner.get()) d->Hide();
    }
};

// Keeps overwriting the result on the way up, so the outermost canvas wins over nested ones. Null
// when there is none.
Canvas* RootCanvasOf(GameObject& g) {
    Canvas* root = nullptr;
    for (Transform* t = &g.transform(); t; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    }
    return root;
}

}  // namespace

// With three options, 7 becomes 2 and -1 becomes 0. An empty list also gives 0, so an index of 0
// does not prove that an option exists.
int Dropdown::Clamp(int v) const {
    if (options_.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
}

// Changes the index silently if it has to be clamped; onValueChanged is not invoked.
void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    value_ = Clamp(value_);  // a list that shrank never leaves the value pointing past its end
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    SetOptions({});
}

void Dropdown::SetValue(int v) {
    int c = Clamp(v);
    if (c == value_) return;
    value_ = c;
    RefreshShownValue();
    // Value and caption are already updated, so listeners read the new state.
    onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int v) {
    value_ = Clamp(v);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Label* l = captionText.get()) {
        l->SetText(value_ >= 0 && value_ < static_cast<int>(options_.size()) ? options_[value_]
                                                                             : std::string());
    }
}

bool Dropdown::isExpanded() const {
    return static_cast<bool>(list_);
}
GameObject* Dropdown::listObject() const {
    return list_.get();
}

GameObject* Dropdown::ItemObject(int index) const {
    GameObject* list = list_.get();
    if (!list) return nullptr;
    // The path must match the object names given in Show and those made by CreateScrollList.
    Transform* t = list->transform().Find("Panel/List/Viewport/Content/Item " + std::to_string(index));
    return t ? &t->gameObject() : nullptr;
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    UiSystem::Get().PlayClickSound();
    if (isExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    if (isExpanded() || !IsInteractable()) return;
    Canvas* canvas = RootCanvasOf(gameObject());
    auto* self = gameObject().GetComponent<RectTransform>();
    if (!canvas || !self) return;
    UiSystem& ui = UiSystem::Get();
    // Positions and the canvas scale are read below, so the layout has to be current first.
    ui.Layout();

    GameObject& list = GameObject::Create("Dropdown List", &canvas->transform());
    list_ = Ref<GameObject>(list);
    ui.SetOpenDropdown(this, true);
    EnsureRect(list).Stretch();
    auto& blocker = list.AddComponent<Image>();
    blocker.color = kClear;
    list.AddComponent<DropdownBlocker>().owner = Ref<Dropdown>(this);

    // Under the dropdown when there is room, else above it; in canvas units (y up).
    float scale = canvas->scaleFactor();
    Rect bounds = self->screenBounds();
    glm::vec2 canvasSize = canvas->size();
    float left = bounds.min.x / scale;
    float width = bounds.size.x / scale;
    // Screen bounds run down in pixels, canvas units run up. At scale 2 on a canvas 1080 high,
    // bounds from 400 to 520 give top 880 and bottom 820.
    float top = canvasSize.y - bounds.min.y / scale;
    float bottom = canvasSize.y - bounds.max().y / scale;
    int shown = std::clamp(static_cast<int>(options_.size()), 1, std::max(1, maxVisibleItems));
    float height = shown * itemHeight + 16.0f;
    // Five items of 60 need 316 units, so a bottom of 820 leaves room below. With bottom 200 and
    // top 260 they do not fit, and the 820 units above win. If neither side fits, the larger one
    // is taken.
    bool below = bottom - height - 8.0f >= 0.0f || bottom > canvasSize.y - top;

    Image& panel = CreatePanel(list.transform(), "Panel", {width, height});
    panel.accentLineThickness = 0.0f;
    RectTransform& prt = RectOf(panel);
    prt.SetAnchors({0, 0}, {0, 0});
    // The pivot sits on the edge nearest the dropdown, so the panel grows away from it.
    prt.pivot = below ? glm::vec2(0.0f, 1.0f) : glm::vec2(0.0f, 0.0f);
    prt.anchoredPosition = below ? glm::vec2(left, bottom - 8.0f) : glm::vec2(left, top + 8.0f);

    ScrollList& scroll = CreateScrollList(panel.transform(), "List", {width - 16.0f, height - 16.0f},
                                          {width - 16.0f, itemHeight}, {0.0f, 0.0f}, 1);
    GameObject& content = scroll.content->gameObject();
    for (int i = 0; i < static_cast<int>(options_.size()); ++i) {
        Button& item = CreateButton(content.transform(), "Item " + std::to_string(i), options_[i],
                                    {width - 16.0f, itemHeight});
        item.punchOnPress = false;
        item.playClickSound = true;
        if (auto* img = item.gameObject().GetComponent<Image>()) {
            img->color =
                i == value_ ? Color(style::kAccent.r, style::kAccent.g, style::kAccent.b, 0.25f) : kClear;
            img->outlineThickness = 0.0f;
            img->shadow = false;
        }
        if (Label* text = item.gameObject().GetComponentInChildren<Label>()) text->fontSize = listFontSize;
        Ref<Dropdown> owner(this);
        // Captures the index by value and the dropdown by Ref, as the loop variable and perhaps
        // the dropdown are gone when the click comes.
        item.onClick.AddListener([owner, i] {
            if (Dropdown* d = owner.get()) {
                d->SetValue(i);
                d->Hide();
            }
        });
    }
    // Show the chosen item.
    if (value_ >= shown)
        scroll.SetNormalizedPosition(
            {0.0f,
             1.0f - static_cast<float>(value_) / std::max<int>(1, static_cast<int>(options_.size()) - 1)});
}

void Dropdown::Hide() {
    GameObject* list = list_.get();
    // Cleared before anything else, so a repeated or nested call finds no list and returns.
    list_.Reset();
    if (!list) return;
    UiSystem::Get().SetOpenDropdown(this, false);
    list->SetActive(false);  // gone for hit tests at once; destroyed at the end of the frame
    tv::Destroy(*list);
}

// The list hangs under the root canvas, not under this object, so it would stay on screen if not
// closed here.
void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() {
    Hide();
}

}  // namespace tv::ui
