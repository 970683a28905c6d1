/*
 * Builds widgets in layers: CreateRect makes a GameObject with a RectTransform, CreateImage and
 * CreateLabel add a graphic to such an object, and the larger factories nest these and add the
 * interactive component. Where that component needs its children, it is wired to them through Ref
 * fields once they exist. The size given to a child that is stretched afterwards is only a
 * starting value. Colours and flags that must differ from a style are set after the style helper
 * has run.
 */
#include "platform/ui/Widgets.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiStyle.h"

namespace tv::ui {

// Looks before it adds, so a second call on the same object returns the same RectTransform. RectOf
// relies on this to reach the rect of a finished widget.
RectTransform& EnsureRect(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

RectTransform& RectOf(Component& component) {
    return EnsureRect(component.gameObject());
}

Canvas& CreateCanvas(const std::string& name, int sortOrder, Transform* parent) {
    GameObject& g = GameObject::Create(name, parent);
    EnsureRect(g);
    Canvas& c = g.AddComponent<Canvas>();
    c.sortOrder = sortOrder;
    return c;
}

RectTransform& CreateSafeArea(Canvas& canvas) {
    GameObject& g = GameObject::Create("SafeArea", &canvas.transform());
    // One inset serves all four sides. It is read here, at creation, so set safeAreaInset on the
    // canvas before calling.
    float inset = canvas.safeAreaInset;
    return EnsureRect(g).Stretch(inset, inset, inset, inset);
}

RectTransform& CreateRect(Transform& parent, const std::string& name, glm::vec2 size) {
    GameObject& g = GameObject::Create(name, &parent);
    return EnsureRect(g).SetSize(size);
}

Image& CreateImage(Transform& parent, const std::string& name, Color color, glm::vec2 size) {
    RectTransform& rt = CreateRect(parent, name, size);
    Image& img = rt.gameObject().AddComponent<Image>();
    img.color = color;
    return img;
}

Image& CreatePanel(Transform& parent, const std::string& name, glm::vec2 size) {
    Image& img = CreateImage(parent, name, style::kPanel, size);
    style::ApplyPanelStyle(img);
    return img;
}

Label& CreateLabel(Transform& parent, const std::string& name, const std::string& text, float fontSize,
                   bool bold, glm::vec2 size) {
    RectTransform& rt = CreateRect(parent, name, size);
    Label& l = rt.gameObject().AddComponent<Label>();
    l.SetText(text);
    l.fontSize = fontSize;
    l.bold = bold;
    // A default for all labels; callers that want another colour, such as the dropdown's arrow,
    // overwrite it on the returned label.
    l.color = style::kText;
    return l;
}

Button& CreateButton(Transform& parent, const std::string& name, const std::string& text, glm::vec2 size) {
    Image& img = CreateImage(parent, name, style::kButton, size);
    style::ApplyButtonStyle(img);
    Button& b = img.gameObject().AddComponent<Button>();
    Label& l = CreateLabel(img.transform(), "Text", text, style::kFontBody, true, size);
    // Keeps 12 units free at the left and right, so a button 360 wide leaves 336 for its text.
    RectOf(l).Stretch(12.0f, 0.0f, 12.0f, 0.0f);
    l.bestFit = true;
    l.bestFitMinSize = 20.0f;
    return b;
}

Toggle& CreateToggle(Transform& parent, const std::string& name, glm::vec2 size) {
    Image& bg = CreateImage(parent, name, style::kButton, size);
    style::ApplyButtonStyle(bg);
    Toggle& t = bg.gameObject().AddComponent<Toggle>();
    Image& check = CreateImage(bg.transform(), "Checkmark", style::kAccent, size);
    // Insets of 22% per side leave the middle 56%: in a 90 by 90 box the mark is 50.4 square.
    RectOf(check).Stretch(size.x * 0.22f, size.y * 0.22f, size.x * 0.22f, size.y * 0.22f);
    check.cornerRadius = style::kButtonRadius * 0.5f;
    // Leaves touches to the box underneath, which carries the Toggle.
    check.raycastTarget = false;
    t.graphic = Ref<Graphic>(static_cast<Graphic*>(&check));
    return t;
}

Slider& CreateSlider(Transform& parent, const std::string& name, glm::vec2 size) {
    Image& root = CreateImage(parent, name, kClear, size);  // the whole height takes touches
    Slider& s = root.gameObject().AddComponent<Slider>();
    // No target while the handle does not exist yet; it is set to the handle below.
    s.targetGraphic = nullptr;
    // The track takes 30% of the height and the inset centres it: a height of 60 gives a track of
    // 18 with 21 above and below.
    float track = size.y * 0.3f;
    float inset = (size.y - track) * 0.5f;

    Image& bg = CreateImage(root.transform(), "Background", Color(1, 1, 1, 0.14f), size);
    RectOf(bg).Stretch(0.0f, inset, 0.0f, inset);
    bg.cornerRadius = track * 0.5f;
    bg.raycastTarget = false;

    RectTransform& fillArea = CreateRect(root.transform(), "Fill Area", size);
    // Same insets as the background, so a full fill covers the track exactly.
    fillArea.Stretch(0.0f, inset, 0.0f, inset);
    Image& fill = CreateImage(fillArea.transform(), "Fill", style::kAccent, size);
    RectOf(fill).Stretch();
    fill.cornerRadius = track * 0.5f;
    fill.raycastTarget = false;

    RectTransform& slideArea = CreateRect(root.transform(), "Handle Slide Area", size);
    // Holds back half a handle width at each end, so a handle centred on an end of this area still
    // lies inside the slider. At 600 by 60 the area is 540 wide.
    slideArea.Stretch(size.y * 0.5f, 0.0f, size.y * 0.5f, 0.0f);
    Image& handle = CreateImage(slideArea.transform(), "Handle", kWhite, {size.y, 0.0f});
    handle.cornerRadius = size.y * 0.5f;
    handle.shadow = true;
    handle.shadowSize = 10.0f;
    handle.shadowOffset = {0.0f, -3.0f};
    handle.raycastTarget = false;
    // Anchored from bottom to top, so its y size of 0 means as tall as the slide area. That equals
    // its width, size.y, and with a corner radius of half that it is a circle.
    RectOf(handle).SetAnchors({0, 0}, {0, 1});

    s.fillRect = Ref<RectTransform>(RectOf(fill));
    s.handleRect = Ref<RectTransform>(RectOf(handle));
    s.targetGraphic = Ref<Graphic>(static_cast<Graphic*>(&handle));
    // Run once by hand, and only after both rects and the target are set, so the slider does not
    // have to wait for its first frame to use them.
    s.LateUpdate();
    return s;
}

Dropdown& CreateDropdown(Transform& parent, const std::string& name, const std::vector<std::string>& options,
                         glm::vec2 size) {
    Image& img = CreateImage(parent, name, style::kButton, size);
    style::ApplyButtonStyle(img);
    Dropdown& d = img.gameObject().AddComponent<Dropdown>();
    Label& caption = CreateLabel(img.transform(), "Label", "", style::kFontBody, false, size);
    // The 80 on the right keeps long captions off the arrow, which is 60 wide and set 16 in from
    // the edge: 76 in all.
    RectOf(caption).Stretch(28.0f, 0.0f, 80.0f, 0.0f);
    caption.alignment = TextAlign::Left;
    caption.wrap = false;
    Label& arrow = CreateLabel(img.transform(), "Arrow", "\u25BC", style::kFontSmall, false, {60.0f, size.y});
    RectOf(arrow).SetAnchorPreset(AnchorPreset::Right).SetPosition({-16.0f, 0.0f});
    arrow.color = style::kAccent;
    d.captionText = Ref<Label>(caption);
    // Options go in last, when captionText already points at its label.
    d.SetOptions(options);
    return d;
}

InputField& CreateInputField(Transform& parent, const std::string& name, const std::string& placeholder,
                             glm::vec2 size) {
    Image& img = CreateImage(parent, name, Color(0.02f, 0.03f, 0.06f, 0.9f), size);
    style::ApplyButtonStyle(img);
    // Set again because the style helper has run since CreateImage and may have put its own colour
    // on the image.
    img.color = Color(0.02f, 0.03f, 0.06f, 0.9f);
    InputField& f = img.gameObject().AddComponent<InputField>();
    f.pressedColor = kWhite;
    RectTransform& area = CreateRect(img.transform(), "Text Area", size);
    area.Stretch(24.0f, 8.0f, 24.0f, 8.0f);
    Label& ph = CreateLabel(area.transform(), "Placeholder", placeholder, style::kFontBody, false, size);
    // Placeholder and text fill the same area with the same alignment and no wrapping, so typed
    // text starts where the hint stood.
    RectOf(ph).Stretch();
    ph.alignment = TextAlign::Left;
    ph.wrap = false;
    ph.color = style::kTextSecondary;
    Label& text = CreateLabel(area.transform(), "Text", "", style::kFontBody, false, size);
    RectOf(text).Stretch();
    text.alignment = TextAlign::Left;
    text.wrap = false;
    // What the user types is to be shown as it is, not read as markup.
    text.richText = false;
    f.textComponent = Ref<Label>(text);
    f.placeholder = Ref<Label>(ph);
    return f;
}

ScrollList& CreateScrollList(Transform& parent, const std::string& name, glm::vec2 size, glm::vec2 cellSize,
                             glm::vec2 spacing, int columns) {
    Image& root = CreateImage(parent, name, kClear, size);  // drags on the gaps scroll too
    ScrollList& list = root.gameObject().AddComponent<ScrollList>();
    RectTransform& viewport = CreateRect(root.transform(), "Viewport", size);
    viewport.Stretch();
    viewport.gameObject().AddComponent<RectMask>();
    RectTransform& content = CreateRect(viewport.transform(), "Content", size);
    // Spans the viewport's width along its top edge, so an x size of 0 means exactly as wide as
    // the viewport. The pivot lies on that edge too, so when fitContent changes the height, the
    // content grows downward and the first row stays in place.
    content.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f}).SetPivot({0.5f, 1.0f}).SetSize({0.0f, 0.0f});
    auto& grid = content.gameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = cellSize;
    grid.spacing = spacing;
    grid.columns = columns;
    grid.fitContent = true;
    list.viewport = Ref<RectTransform>(viewport);
    list.content = Ref<RectTransform>(content);
    return list;
}

NumberCounter& CreateNumberCounter(Transform& parent, const std::string& name, float fontSize,
                                   glm::vec2 size) {
    Label& l = CreateLabel(parent, name, "0", fontSize, true, size);
    NumberCounter& c = l.gameObject().AddComponent<NumberCounter>();
    // Starts the counter from a known 0, matching the "0" the label was created with.
    c.SetValueInstant(0);
    return c;
}

ColorPicker& CreateColorPicker(Transform& parent, const std::string& name) {
    // The picker's size is fixed here, not a parameter; the ColorPicker sits on the panel object
    // itself.
    Image& panel = CreatePanel(parent, name, {624.0f, 660.0f});
    return panel.gameObject().AddComponent<ColorPicker>();
}

DragArea& CreateDragArea(Transform& parent, const std::string& name) {
    Image& img = CreateImage(parent, name, kClear, {100.0f, 100.0f});
    // Replaces the 100 by 100 start size. The image is clear but still there to be hit by drags.
    RectOf(img).Stretch();
    return img.gameObject().AddComponent<DragArea>();
}

Joystick& CreateJoystick(Transform& parent, const std::string& name, float diameter) {
    Image& base = CreateImage(parent, name, Color(1, 1, 1, 0.1f), {diameter, diameter});
    // Half the diameter as radius makes the base round. The knob follows the same rule: for a
    // diameter of 260 it is 104 wide with a radius of 52.
    base.cornerRadius = diameter * 0.5f;
    base.outlineThickness = 2.0f;
    Joystick& j = base.gameObject().AddComponent<Joystick>();
    Image& knob =
        CreateImage(base.transform(), "Knob", Color(1, 1, 1, 0.35f), {diameter * 0.4f, diameter * 0.4f});
    knob.cornerRadius = diameter * 0.2f;
    knob.raycastTarget = false;
    j.knob = Ref<RectTransform>(RectOf(knob));
    return j;
}

}  // namespace tv::ui
