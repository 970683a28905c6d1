/*
 * Builds the widgets that the garage screens share, on top of the platform's UI functions. The
 * builders create an object under the given parent, style it and return a reference for further
 * placing; captions with a key also get a LocalizedText, so they follow the language. SameFontSize
 * works later, each frame, once layout has given its labels their sizes.
 */
#include "garage/GarageUiKit.h"

#include <algorithm>
#include <cmath>

namespace tv::garage_ui {

void SameFontSize::LateUpdate() {
    std::vector<std::string> texts;
    for (const Ref<ui::Label>& l : labels) {
        ui::Label* label = l.get();
        // One missing or unplaced label ends the pass with seen_ unchanged, so the next frame
        // tries again. It also lets the loops below dereference without checks.
        if (!label || !ui::RectOf(*label).laidOut()) return;
        texts.push_back(label->text() + "@" + std::to_string(ui::RectOf(*label).size().x));
    }
    // Text and box width together form the fingerprint, so measuring is repeated only after a
    // language change or a resize.
    if (texts == seen_) return;
    seen_ = std::move(texts);
    float common = 1e9f;
    for (const Ref<ui::Label>& l : labels) {
        ui::Label& label = *l.get();
        const float width = label.PreferredSize().x;
        const float box = ui::RectOf(label).size().x;
        // Width grows in step with font size: a 40 point label 500 wide in a 400 box needs 40 *
        // 400 / 500 = 32. Labels that fit keep their own size.
        common = std::min(common, width > box ? label.fontSize * box / width : label.fontSize);
    }
    for (const Ref<ui::Label>& l : labels) {
        ui::Label& label = *l.get();
        label.bestFit = true;
        label.bestFitMinSize = minSize;
        // Rounded down so the widest label still fits, but never below minSize.
        label.bestFitMaxSize = std::max(minSize, std::floor(common));
    }
}

ui::RectTransform& Place(Component& c, ui::AnchorPreset anchor, glm::vec2 position) {
    return ui::RectOf(c).SetAnchorPreset(anchor).SetPosition(position);
}

ui::Label& Label(Transform& parent, const std::string& name, const Text& text, float size, bool bold,
                 glm::vec2 box, ui::TextAlign align) {
    ui::Label& l = ui::CreateLabel(parent, name, GarageText(text.key, text.fallback), size, bold, box);
    l.alignment = align;
    l.bestFit = true;
    l.bestFitMinSize = 18.0f;
    if (!text.key.empty()) Localize(l, text.key, text.fallback);
    return l;
}

ui::Image& Panel(Transform& parent, const std::string& name, glm::vec2 size) {
    ui::Image& p = ui::CreatePanel(parent, name, size);
    ui::style::ApplyPanelStyle(p);
    return p;
}

GarageIcon& Icon(Transform& parent, const std::string& name, IconShape shape, float size, ui::Color color) {
    ui::RectTransform& rt = ui::CreateRect(parent, name, {size, size});
    GarageIcon& icon = rt.gameObject().AddComponent<GarageIcon>();
    icon.shape = shape;
    icon.color = color;
    return icon;
}

ui::Button& IconButton(Transform& parent, const std::string& name, IconShape shape, const Text& caption,
                       glm::vec2 size, ui::Color face) {
    ui::Button& b = ui::CreateButton(parent, name, GarageText(caption.key, caption.fallback), size);
    if (auto* img = b.gameObject().GetComponent<ui::Image>()) img->color = face;
    // Half the height, capped at 56: a height of 100 gives 50, a height of 120 gives 56.
    const float iconSize = std::min(size.y * 0.5f, 56.0f);
    GarageIcon& icon = Icon(b.transform(), "Icon", shape, iconSize, ui::style::kText);
    Transform* text = b.transform().Find("Text");
    ui::Label* label = text ? text->gameObject().GetComponent<ui::Label>() : nullptr;
    if (caption.fallback.empty()) {
        if (label) label->gameObject().SetActive(false);
        return b;
    }
    Place(icon, ui::AnchorPreset::Left, {size.y * 0.25f, 0.0f});
    if (label) {
        // Starts the caption past the icon: at height 100 that is 25 + 50 + 12 = 87 from the left.
        ui::RectOf(*label).Stretch(size.y * 0.25f + iconSize + 12.0f, 0.0f, 16.0f, 0.0f);
        label->alignment = ui::TextAlign::Center;
        if (!caption.key.empty())
            Localize(*label, caption.key, caption.fallback, true);
        else
            label->SetText(Loc().ToUpper(caption.fallback));
    }
    return b;
}

ui::Image& Dim(Transform& parent, const std::string& name, float alpha) {
    ui::Image& d = ui::CreateImage(parent, name, {0.0f, 0.0f, 0.0f, alpha});
    ui::RectOf(d).Stretch();
    return d;
}

}  // namespace tv::garage_ui
