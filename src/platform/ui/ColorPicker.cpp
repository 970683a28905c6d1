/*
 * Builds a colour picking panel and keeps its colour, markers and preview in step. A pointer on
 * one of the bars or the square is turned into a 0..1 position and passed to Pick, which goes
 * through SetFromHsv to update the state, redraw the markers and then notify listeners. Both hsv_
 * and color_ are stored: hsv_ holds the exact marker positions, color_ the rounded colour that is
 * reported. The graphics hold no state and look up the picker among their parents on each draw.
 */
#include "platform/ui/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/Widgets.h"

namespace tv::ui {

namespace {

ColorPicker* PickerOf(const Component& c) {
    return c.gameObject().GetComponentInParent<ColorPicker>(true);
}

// Saturation left to right, value bottom to top, at the picker's hue.
class SvGraphic final : public Graphic {
  public:
    // Two layers give the whole square: white to the pure hue from left to right, then black
    // fading to clear from bottom to top. The corner colours run bottom left, top left, top right,
    // bottom right.
    void Draw(DrawContext& ctx) override {
        ColorPicker* p = PickerOf(*this);
        Color hue = ColorPicker::HsvToRgb({p ? p->hsv().x : 0.0f, 1.0f, 1.0f});
        const Rect& r = ctx.rect();
        ctx.AddGradientQuad(r, kWhite, kWhite, hue, hue);
        ctx.AddGradientQuad(r, kBlack, Color(0, 0, 0, 0), Color(0, 0, 0, 0), kBlack);
    }
};

// The hue circle unrolled bottom (0) to top (1) in six bands.
class HueGraphic final : public Graphic {
  public:
    // Six bands are enough because between neighbouring sixths of the circle only one RGB channel
    // changes, and it does so linearly. The last band ends at hue 1, which HsvToRgb wraps back to
    // red.
    void Draw(DrawContext& ctx) override {
        const Rect& r = ctx.rect();
        for (int i = 0; i < 6; ++i) {
            Color lo = ColorPicker::HsvToRgb({i / 6.0f, 1.0f, 1.0f});
            Color hi = ColorPicker::HsvToRgb({(i + 1) / 6.0f, 1.0f, 1.0f});
            Rect band{{r.min.x, r.min.y + r.size.y * i / 6.0f}, {r.size.x, r.size.y / 6.0f}};
            ctx.AddGradientQuad(band, lo, hi, hi, lo);
        }
    }
};

// Transparent at the bottom to the opaque colour at the top, over a dark base so alpha reads.
class AlphaGraphic final : public Graphic {
  public:
    void Draw(DrawContext& ctx) override {
        ColorPicker* p = PickerOf(*this);
        Color c = p ? p->color() : kWhite;
        // The gradient ignores the current alpha, so the bar looks the same wherever its marker
        // stands.
        Color clear(c.r, c.g, c.b, 0.0f), solid(c.r, c.g, c.b, 1.0f);
        const Rect& r = ctx.rect();
        ctx.AddGradientQuad(r, Color(0.2f, 0.2f, 0.2f, 1), Color(0.35f, 0.35f, 0.35f, 1),
                            Color(0.35f, 0.35f, 0.35f, 1), Color(0.2f, 0.2f, 0.2f, 1));
        ctx.AddGradientQuad(r, clear, solid, solid, clear);
    }
};

class PickArea final : public PointerTarget {
  public:
    ColorPicker::Area area = ColorPicker::Area::SaturationValue;
    std::uint8_t handledEvents() const override { return kDown | kDrag; }
    void OnPointerDown(const PointerEventData& e) override { Forward(e.position); }
    void OnDrag(const PointerEventData& e) override { Forward(e.position); }

  private:
    void Forward(glm::vec2 screen) {
        auto* rt = gameObject().GetComponent<RectTransform>();
        glm::vec2 local;
        if (!rt || !rt->ScreenToLocal(screen, local)) return;
        Rect r = rt->rect();
        // The lower bound on the size prevents a division by zero in a collapsed rect. Positions
        // outside the rect are clamped to its edge.
        glm::vec2 n = (local - r.min) / glm::max(r.size, glm::vec2(1e-6f));
        if (ColorPicker* p = PickerOf(*this)) p->Pick(area, glm::clamp(n, glm::vec2(0.0f), glm::vec2(1.0f)));
    }
};

GameObject& AddMarker(Transform& parent, const char* name, glm::vec2 size) {
    Image& m = CreateImage(parent, name, kClear, size);
    m.outlineThickness = 3.0f;
    m.outlineColor = kWhite;
    m.cornerRadius = size.x * 0.5f;
    // The marker lies over the picking area and must not take the pointer events meant for it.
    m.raycastTarget = false;
    return m.gameObject();
}

}  // namespace

// Rounds each channel to the nearest k/255: 0.5 becomes 128/255, about 0.502. NaN and infinities
// become 0, since clamping alone would let NaN through.
Color ColorPicker::Quantize(Color c) {
    for (int i = 0; i < 4; ++i) {
        float v = std::isfinite(c[i]) ? std::clamp(c[i], 0.0f, 1.0f) : 0.0f;
        c[i] = std::round(v * 255.0f) / 255.0f;
    }
    return c;
}

// Hue wraps, so 1 equals 0, while saturation and value are clamped. Hue 0.25 at full saturation
// and value gives h6 = 1.5, sector 1, f = 0.5 and q = 0.5, hence (0.5, 1, 0).
Color ColorPicker::HsvToRgb(glm::vec3 hsv) {
    float h = hsv.x - std::floor(hsv.x);
    float s = std::clamp(hsv.y, 0.0f, 1.0f), v = std::clamp(hsv.z, 0.0f, 1.0f);
    float h6 = h * 6.0f;
    // The remainder covers a tiny negative hue whose wrapped value rounds up to exactly 1.
    int sector = static_cast<int>(h6) % 6;
    float f = h6 - std::floor(h6);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1};
        case 1:
            return {q, v, p, 1};
        case 2:
            return {p, v, t, 1};
        case 3:
            return {p, q, v, 1};
        case 4:
            return {t, p, v, 1};
        default:
            return {v, p, q, 1};
    }
}

// The largest channel picks the third of the circle and the other two the offset in it: (0.5, 1,
// 0) gives -0.5 + 2 = 1.5, hue 0.25. Greys return hue 0 and black also saturation 0; SetColor
// replaces these with the values shown before.
glm::vec3 ColorPicker::RgbToHsv(Color c) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    float d = mx - mn;
    float h = 0.0f;
    if (d > 1e-6f) {
        if (mx == c.r) {
            h = std::fmod((c.g - c.b) / d, 6.0f);
        } else if (mx == c.g) {
            h = (c.b - c.r) / d + 2.0f;
        } else {
            h = (c.r - c.g) / d + 4.0f;
        }
        h /= 6.0f;
        // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.083, which becomes 0.917.
        if (h < 0.0f) h += 1.0f;
    }
    return {h, mx > 1e-6f ? d / mx : 0.0f, mx};
}

void ColorPicker::Awake() {
    Build();
}

// Runs once, from Awake or from Open, whichever comes first.
void ColorPicker::Build() {
    if (built_) return;
    built_ = true;
    Transform& root = transform();
    Label& title = CreateLabel(root, "Title", "", style::kFontTitle, true, {560.0f, 70.0f});
    RectOf(title).SetAnchorPreset(AnchorPreset::Top).SetPosition({0.0f, -20.0f});
    title_ = Ref<Label>(title);

    auto area = [&](const char* name, Area kind, glm::vec2 size, glm::vec2 pos) -> GameObject& {
        GameObject& g = GameObject::Create(name, &root);
        EnsureRect(g).SetAnchorPreset(AnchorPreset::TopLeft).SetSize(size).SetPosition(pos);
        if (kind == Area::SaturationValue) g.AddComponent<SvGraphic>();
        if (kind == Area::Hue) g.AddComponent<HueGraphic>();
        if (kind == Area::Alpha) g.AddComponent<AlphaGraphic>();
        g.AddComponent<PickArea>().area = kind;
        return g;
    };
    GameObject& sv = area("Saturation Value", Area::SaturationValue, {400.0f, 400.0f}, {32.0f, -110.0f});
    svArea_ = Ref<GameObject>(sv);
    svMarker_ = Ref<GameObject>(AddMarker(sv.transform(), "Marker", {28.0f, 28.0f}));
    GameObject& hue = area("Hue", Area::Hue, {56.0f, 400.0f}, {456.0f, -110.0f});
    hueMarker_ = Ref<GameObject>(AddMarker(hue.transform(), "Marker", {68.0f, 14.0f}));
    GameObject& alpha = area("Alpha", Area::Alpha, {56.0f, 400.0f}, {536.0f, -110.0f});
    alphaMarker_ = Ref<GameObject>(AddMarker(alpha.transform(), "Marker", {68.0f, 14.0f}));
    alphaBar_ = Ref<GameObject>(alpha);

    Image& preview = CreateImage(root, "Preview", color_, {160.0f, 90.0f});
    preview.cornerRadius = 12.0f;
    preview.raycastTarget = false;
    RectOf(preview).SetAnchorPreset(AnchorPreset::BottomLeft).SetPosition({32.0f, 32.0f});
    preview_ = Ref<GameObject>(preview.gameObject());

    Button& done = CreateButton(root, "Done", "OK", {200.0f, 90.0f});
    RectOf(done).SetAnchorPreset(AnchorPreset::BottomRight).SetPosition({-32.0f, 32.0f});
    // The listener holds a Ref, so a click that arrives after the picker is gone does nothing.
    Ref<ColorPicker> self(this);
    done.onClick.AddListener([self] {
        if (ColorPicker* p = self.get()) p->Finish();
    });
    SetAlphaEnabled(alphaEnabled_);
    UpdateVisuals();
}

// Drops all earlier listeners, including those added outside Open, and sends no colour callback
// itself.
void ColorPicker::Open(Color start, const std::string& title, std::function<void(Color)> onChange,
                       std::function<void(Color)> onFinish, bool useAlpha) {
    Build();
    onColorChanged.RemoveAllListeners();
    onFinished.RemoveAllListeners();
    if (onChange) onColorChanged.AddListener(std::move(onChange));
    if (onFinish) onFinished.AddListener(std::move(onFinish));
    // Must come before SetColor, which forces alpha to 1 while the flag is off and would lose a
    // translucent start colour.
    SetAlphaEnabled(useAlpha);
    SetTitle(title);
    SetColor(start);
    gameObject().SetActive(true);
}

void ColorPicker::SetColor(Color c) {
    if (!alphaEnabled_) c.a = 1.0f;
    color_ = Quantize(c);
    glm::vec3 hsv = RgbToHsv(color_);
    // Greys and black have no hue: keep the one shown so the bar does not jump.
    if (hsv.y <= 1e-6f || hsv.z <= 1e-6f) hsv.x = hsv_.x;
    // Black has no saturation either, so the marker keeps its column along the bottom edge.
    if (hsv.z <= 1e-6f) hsv.y = hsv_.y;
    hsv_ = hsv;
    UpdateVisuals();
}

// Keeps the requested hsv instead of deriving it from the rounded colour, so dragging through
// black or grey does not lose the hue. Listeners hear only of a changed 8-bit colour: a new hue on
// white moves the marker but fires nothing.
void ColorPicker::SetFromHsv(glm::vec3 hsv, float alpha, bool notify) {
    hsv_ = glm::clamp(hsv, glm::vec3(0.0f), glm::vec3(1.0f));
    Color c = HsvToRgb(hsv_);
    c.a = alphaEnabled_ ? alpha : 1.0f;
    c = Quantize(c);
    bool changed = c != color_;
    color_ = c;
    UpdateVisuals();
    if (notify && changed) onColorChanged.Invoke(color_);
}

void ColorPicker::SetHsv(glm::vec3 hsv) {
    SetFromHsv(hsv, color_.a, true);
}

void ColorPicker::SetAlpha(float a) {
    SetFromHsv(hsv_, a, true);
}

void ColorPicker::SetTitle(const std::string& title) {
    if (Label* l = title_.get()) l->SetText(title);
}

// Turning alpha off makes the current colour opaque without a callback.
void ColorPicker::SetAlphaEnabled(bool enabled) {
    alphaEnabled_ = enabled;
    if (GameObject* bar = alphaBar_.get()) bar->SetActive(enabled);
    if (!enabled && color_.a != 1.0f) {
        color_.a = 1.0f;
        UpdateVisuals();
    }
}

void ColorPicker::ReportCurrentColor() {
    onColorChanged.Invoke(color_);
}

// Listeners run while the panel is still active.
void ColorPicker::Finish() {
    onFinished.Invoke(color_);
    gameObject().SetActive(false);
}

void ColorPicker::Pick(Area area, glm::vec2 n) {
    n = glm::clamp(n, glm::vec2(0.0f), glm::vec2(1.0f));
    switch (area) {
        case Area::SaturationValue:
            SetFromHsv({hsv_.x, n.x, n.y}, color_.a, true);
            break;
        case Area::Hue:
            // Stays just below 1, where the hue would wrap to 0. At full saturation and value,
            // 0.9999 still rounds to pure red.
            SetFromHsv({std::min(n.y, 0.9999f), hsv_.y, hsv_.z}, color_.a, true);
            break;
        case Area::Alpha:
            SetFromHsv(hsv_, n.y, true);
            break;
    }
}

void ColorPicker::UpdateVisuals() {
    // Both anchors go to the normalized point, so the marker needs no knowledge of its area's size
    // and stays right if that changes.
    auto place = [](GameObject* marker, glm::vec2 at) {
        if (!marker) return;
        if (auto* rt = marker->GetComponent<RectTransform>()) {
            rt->anchorMin = rt->anchorMax = at;
            rt->anchoredPosition = {0.0f, 0.0f};
        }
    };
    place(svMarker_.get(), {hsv_.y, hsv_.z});
    place(hueMarker_.get(), {0.5f, hsv_.x});
    place(alphaMarker_.get(), {0.5f, color_.a});
    if (GameObject* p = preview_.get()) {
        if (auto* img = p->GetComponent<Image>()) img->color = color_;
    }
}

}  // namespace tv::ui
