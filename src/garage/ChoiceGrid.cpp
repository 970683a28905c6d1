/*
 * Builds a scrolling grid of picture buttons, optionally with tier and price rows, and keeps it up
 * to date. The cells are created at once with placeholders; the frame update then loads thumbnails
 * in index order within a time budget, so a long grid does not stall one frame. After the updates,
 * the late update asks the owner which choice is shown and moves the outline there. A click only
 * reports its index, so the outline follows the owner's state and not the click.
 */
#include "garage/ChoiceGrid.h"

#include <chrono>
#include <map>
#include <memory>

#include "garage/GarageUiKit.h"
#include "platform/ui/DrawList.h"

namespace tv::garage_ui {
namespace {

using ui::AnchorPreset;
namespace style = ui::style;

constexpr float kPicture = 116.0f;
constexpr float kCellWidth = 124.0f;
constexpr float kTierRow = 34.0f;
constexpr float kPriceRow = 34.0f;
constexpr ui::Color kCellFace{1.0f, 1.0f, 1.0f, 0.06f};
constexpr ui::Color kPlaceholder{0.36f, 0.38f, 0.42f, 0.35f};

// The UI draws its own image records; a thumbnail texture's pixels are copied into one, shared by every
// grid that shows that thumbnail (the body and rim pro grids show the same 52) while one holds it.
std::shared_ptr<ui::ImageData> ToUiImage(const std::shared_ptr<Texture>& texture) {
    // Both ends are weak, so the cache keeps neither the texture nor the copied pixels alive.
    struct Entry {
        std::weak_ptr<Texture> texture;
        std::weak_ptr<ui::ImageData> image;
    };
    static std::map<const Texture*, Entry> shared;
    // Dead entries are swept only past 1024, and before e is taken, since erasing its entry would
    // leave that reference dangling.
    if (shared.size() > 1024) std::erase_if(shared, [](const auto& kv) { return kv.second.image.expired(); });
    Entry& e = shared[texture.get()];
    // The address alone is not enough: a new texture can land at the address of a freed one, so
    // the texture itself is compared too.
    if (std::shared_ptr<ui::ImageData> image = e.image.lock(); image && e.texture.lock() == texture)
        return image;
    auto data = std::make_shared<ui::ImageData>();
    data->width = texture->image.width;
    data->height = texture->image.height;
    data->rgba = texture->image.rgba;
    data->linearFilter = true;
    e = {texture, data};
    return data;
}

}  // namespace

glm::vec2 ChoiceCellSize(GridPrices prices) {
    if (prices == GridPrices::None) return {kCellWidth, kCellWidth};
    // A priced cell is 124 wide and 124 + 34 + 34 = 192 high.
    return {kCellWidth, kCellWidth + kTierRow + kPriceRow};
}

// Returns whether the grid is complete. The clock is read after each thumbnail, so a call on an
// unfinished grid handles at least one even with a budget of 0, and may overrun by the time the
// last one takes.
bool ChoiceGrid::FillSome(float budgetMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    while (filled_ < count()) {
        // Advanced before the load, so a thumbnail that fails is passed over for good and its cell
        // keeps the placeholder.
        const int i = filled_++;
        ui::Image* picture = pictures[static_cast<std::size_t>(i)].get();
        std::shared_ptr<Texture> thumb = content::DecalThumbnail(kind, i, kThumbnailPx);
        if (picture && thumb && !thumb->image.empty()) {
            picture->sprite.image = ToUiImage(thumb);
            picture->color = style::kText;
        }
        const float ms = std::chrono::duration<float, std::milli>(Clock::now() - start).count();
        if (ms >= budgetMs) break;
    }
    return complete();
}

void ChoiceGrid::Outline(int index) {
    // LateUpdate asks again each time, so an unchanged index leaves at once.
    if (index == outlined_) return;
    auto set = [&](int i, bool on) {
        if (i < 0 || i >= static_cast<int>(outlines.size())) return;
        if (ui::Image* o = outlines[static_cast<std::size_t>(i)].get()) o->gameObject().SetActive(on);
    };
    set(outlined_, false);
    // An index outside the grid is stored as -1, which outlines nothing: with 52 cells, index 52
    // just clears the old outline.
    outlined_ = index >= 0 && index < count() ? index : -1;
    set(outlined_, true);
}

void ChoiceGrid::Update() {
    if (!complete()) FillSome(fillBudgetMs);
}

void ChoiceGrid::LateUpdate() {
    if (shownIndex) Outline(shownIndex());
}

ChoiceGrid& BuildChoiceGrid(Transform& parent, const std::string& name, const ChoiceGridOptions& options) {
    const glm::vec2 cell = ChoiceCellSize(options.prices);
    const float gap = 12.0f;
    ui::ScrollList& list =
        ui::CreateScrollList(parent, name, options.size, cell, {gap, gap}, options.columns);
    ChoiceGrid& grid = list.gameObject().AddComponent<ChoiceGrid>();
    grid.kind = options.kind;
    grid.shownIndex = options.shownIndex;
    grid.scroll = Ref<ui::ScrollList>(list);
    Transform& content = list.content.get()->transform();

    for (int i = 0; i < options.count; ++i) {
        ui::Button& b = ui::CreateButton(content, name + "Cell" + std::to_string(i), "", cell);
        if (Transform* text = b.transform().Find("Text")) text->gameObject().SetActive(false);
        auto* face = b.gameObject().GetComponent<ui::Image>();
        if (face) {
            face->color = kCellFace;
            face->cornerRadius = 16.0f;
        }
        Transform& t = b.transform();
        ui::Image& picture = ui::CreateImage(t, "picture", kPlaceholder, {kPicture, kPicture});
        // Lets clicks through to the button beneath.
        picture.raycastTarget = false;
        picture.cornerRadius = 14.0f;
        // (124 - 116) / 2 = 4 leaves the same margin above the picture as at its sides.
        Place(picture, AnchorPreset::Top, {0.0f, -(cell.x - kPicture) * 0.5f});

        if (options.prices != GridPrices::None) {
            const content::ProCamouflageTier& tier = content::ProTierInfo(content::ProCamouflageTierOf(i));
            ui::Label& tierLabel = Label(t, "tier", {}, style::kFontSmall, true, {cell.x - 8.0f, kTierRow});
            tierLabel.SetText(std::string(tier.name));
            tierLabel.color = tier.color;
            // Raised by the height of the price row, so the tier name sits just above the price.
            Place(tierLabel, AnchorPreset::Bottom, {0.0f, kPriceRow});
            const int diamonds =
                options.prices == GridPrices::ProBody ? tier.bodyPriceDiamonds : tier.rimPriceDiamonds;
            ui::RectTransform& row = ui::CreateRect(t, "price", {cell.x, kPriceRow});
            Place(row, AnchorPreset::Bottom, {0.0f, 2.0f});
            const float iconSize = 24.0f;
            // 124 - 24 - 16 = 84 wide, which leaves room for the gem on the left.
            ui::Label& price = Label(row.transform(), "priceText", {}, style::kFontSmall, true,
                                     {cell.x - iconSize - 16.0f, kPriceRow}, ui::TextAlign::Left);
            price.SetText(Loc().FormatN0(diamonds));
            Place(price, AnchorPreset::Right, {-4.0f, 0.0f});
            Place(Icon(row.transform(), "gem", IconShape::Gem, iconSize, style::kDiamond), AnchorPreset::Left,
                  {8.0f, 0.0f});
            grid.tierLabels.push_back(Ref<ui::Label>(tierLabel));
            grid.priceLabels.push_back(Ref<ui::Label>(price));
        }

        ui::Image& outline = ui::CreateImage(t, "selected", ui::kClear, cell);
        ui::RectOf(outline).Stretch();  // inside the cell: the view clips what lies past it
        outline.cornerRadius = 18.0f;
        outline.outlineThickness = 4.0f;
        outline.outlineColor = style::kAccent;
        outline.raycastTarget = false;
        outline.gameObject().SetActive(false);

        // The callback and the index are copied, as options may be gone by the time of a click.
        b.onClick.AddListener([choose = options.onChoose, i] {
            if (choose) choose(i);
        });
        // Each list gets one entry per cell, so position i is choice i; FillSome and Outline rely
        // on that.
        grid.cells.push_back(Ref<ui::Button>(b));
        grid.pictures.push_back(Ref<ui::Image>(picture));
        grid.outlines.push_back(Ref<ui::Image>(outline));
    }
    return grid;
}

}  // namespace tv::garage_ui
