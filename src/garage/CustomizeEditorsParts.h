#pragma once
// Pieces shared by the customize editor screens (internal to src/garage): the editor panel, its price
// and apply row, slider rows, and the binding of controls to the customizer's operations.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "customization/CarCustomizer.h"
#include "garage/GarageUiKit.h"

namespace tv {

struct ScreenManagerRefs;

namespace garage_ui::editors {

// The editors' captions ("UI Table" entries, English while the table lacks one).
namespace text {
inline const Text kApply{"EditorApply", "Apply"};
inline const Text kInstall{"EditorInstall", "Install"};
inline const Text kRims{"EditorRims", "Rims"};
inline const Text kSuspension{"EditorSuspension", "Suspension"};
inline const Text kFrontCamber{"EditorFrontCamber", "Front camber"};
inline const Text kRearCamber{"EditorRearCamber", "Rear camber"};
inline const Text kFrontHeight{"EditorFrontHeight", "Front height"};
inline const Text kRearHeight{"EditorRearHeight", "Rear height"};
inline const Text kGlass{"EditorGlass", "Window tint"};
inline const Text kTint{"EditorTint", "Tint"};
inline const Text kBody{"EditorBody", "Body paint"};
inline const Text kGloss{"EditorGloss", "Gloss"};
inline const Text kColorHint{"EditorColorHint", "Pick a color on the left"};
inline const Text kPlate{"EditorPlate", "Number plate"};
inline const Text kPlateHint{"inputNumberPlateText", "Enter plate text"};
inline const Text kCaliper{"EditorCaliper", "Caliper color"};
inline const Text kRimColor{"EditorRimColor", "Rim color"};
inline const Text kSticker{"EditorSticker", "Sticker"};
inline const Text kStickerPlace{"EditorStickerPlace", "Place"};
inline const Text kHologram{"EditorHologram", "Hologram"};
inline const Text kCamouflage{"EditorCamouflage", "Camouflage"};
inline const Text kProCamouflage{"EditorProCamouflage", "Pro camouflage"};
inline const Text kProRims{"EditorProRims", "Rim camouflage"};
}  // namespace text

// The editors' panels stand at the screen's right, below the header, so the car stays in view.
inline constexpr glm::vec2 kSidePanel{580.0f, 800.0f};
inline constexpr float kPanelDrop = -55.0f;  // below the header bar
inline constexpr float kPanelPadding = 24.0f;
inline constexpr ui::Color kApplyFace{0.06f, 0.42f, 0.22f, 0.95f};

struct EditorScreen {
    GameObject* screen = nullptr;  // what the screen flow shows and hides
    Transform* panel = nullptr;    // the glass panel that holds the controls
};

// A screen object stretched over the safe area holding a glass panel at its right with a title. The
// panel grows in when the screen is shown.
EditorScreen SidePanel(Transform& root, const std::string& screenName, const Text& title,
                       glm::vec2 size = kSidePanel);

struct PriceRow {
    ui::Label* price = nullptr;
    ui::Button* apply = nullptr;
};
// The bottom of an editor panel: the price with its currency (banknote and "$ ", or a gem) above the
// apply button.
PriceRow PriceAndApply(Transform& panel, const std::string& buttonName, const std::string& priceName,
                       bool diamonds, const std::string& priceText, const Text& caption = text::kApply,
                       IconShape icon = IconShape::Brush);

// A captioned slider across the panel at `y` (from the panel's top).
ui::Slider& SliderRow(Transform& panel, const std::string& name, const Text& caption, float y, float min,
                      float max, float value);

std::string CashText(int price);     // "$ 1,000"
std::string DiamondText(int price);  // "1,000"

// The decal editors (sticker, hologram, camouflage, the two pro camouflages) and their grids; fills
// `prices` 3, 6, 7, 8, 9.
void BuildDecalEditors(Transform& root, ScreenManagerRefs& refs, CarCustomizer& customizer,
                       std::vector<Ref<ui::Label>>& prices);

}  // namespace garage_ui::editors

namespace garage_ui {
// Every "UI Table" entry the editor screens show (for the table's check).
std::vector<std::string> CustomizeEditorTextKeys();
}  // namespace garage_ui

}  // namespace tv
