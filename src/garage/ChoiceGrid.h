#pragma once
// A scrolling grid of thumbnail buttons for the finish editors (holograms, camouflages, pro
// camouflages): each cell passes its fixed index to the editor's choice operation. Pro cells also show
// the tier name in the tier colour and the diamond price of the body or of the rims.
//
// The cells are built once with the scene; their pictures are set on the grid's first show, a few per
// frame within a time budget, so neither the garage's load nor a first opening draws a whole grid in
// one frame. Later openings only lay out what is already there. The outline follows the index the
// editor has on show (it changes on choice, on the editor's snapshot and on its revert).
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/Decals.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace tv {

class Transform;

namespace ui {
class Button;
class Image;
class Label;
class ScrollList;
}  // namespace ui

namespace garage_ui {

enum class GridPrices { None, ProBody, ProRims };

struct ChoiceGridOptions {
    content::DecalKind kind = content::DecalKind::Hologram;
    int count = 0;
    GridPrices prices = GridPrices::None;  // pro grids: tier name and diamond price under each picture
    glm::vec2 size{540.0f, 480.0f};        // the scrolling view
    int columns = 4;
    std::function<void(int)> onChoose;  // the cell's index
    std::function<int()> shownIndex;    // the index the editor has on show (-1: none)
};

class ChoiceGrid : public Component {
  public:
    static constexpr int kThumbnailPx = 128;
    float fillBudgetMs = 2.0f;  // picture setting per frame while the grid is shown

    content::DecalKind kind = content::DecalKind::Hologram;
    std::function<int()> shownIndex;
    std::vector<Ref<ui::Button>> cells;
    std::vector<Ref<ui::Image>> pictures;
    std::vector<Ref<ui::Image>> outlines;
    std::vector<Ref<ui::Label>> tierLabels;   // pro grids only
    std::vector<Ref<ui::Label>> priceLabels;  // pro grids only
    Ref<ui::ScrollList> scroll;

    int count() const { return static_cast<int>(cells.size()); }
    int filled() const { return filled_; }
    bool complete() const { return filled_ >= count(); }
    int outlined() const { return outlined_; }
    // Sets pictures until the budget is spent (at least one per call); true once every cell has one.
    bool FillSome(float budgetMs);
    // Moves the outline to `index` (-1 or outside the grid: none).
    void Outline(int index);

    void Update() override;
    void LateUpdate() override;

  private:
    int filled_ = 0;
    int outlined_ = -1;
};

// Builds the grid (a ScrollList with its cells) under parent, centred; place it through the returned
// component's rect.
ChoiceGrid& BuildChoiceGrid(Transform& parent, const std::string& name, const ChoiceGridOptions& options);

inline constexpr float kCellGap = 12.0f;
// The cell size a grid of this kind uses (pro cells are taller: tier and price rows).
glm::vec2 ChoiceCellSize(GridPrices prices);

}  // namespace garage_ui
}  // namespace tv
