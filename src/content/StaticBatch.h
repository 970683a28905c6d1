#pragma once
// Levels of detail for the merged static world: each cell of the map has a near object (full detail, a
// renderer per material) and a far one (fewer facets, windows in the wall mesh, no small props, no
// shadows). The main camera's distance across the ground to a cell's bounds picks which one shows, with
// a little slack so a cell on the line does not flicker. Put on the dressing's root by DressWorld.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace tv::content {

inline constexpr float kBatchNearM = 250.0f;  // cells closer than this show their full detail

class StaticBatchLod final : public Component {
  public:
    float nearM = kBatchNearM;
    float slackM = 20.0f;  // a near cell turns far only this much past nearM

    // A cell made of these objects (either may be none); its bounds are those of their renderers.
    void AddCell(GameObject* nearObject, GameObject* farObject);
    // Shows each cell's version as seen from this point.
    void ShowFrom(glm::vec3 viewpoint);

    int cellCount() const { return static_cast<int>(cells_.size()); }
    bool showsNear(int cell) const { return cells_.at(static_cast<std::size_t>(cell)).near; }
    // The cell's extent across the ground (x and z).
    void CellArea(int cell, glm::vec2& lo, glm::vec2& hi) const {
        lo = cells_.at(static_cast<std::size_t>(cell)).lo;
        hi = cells_.at(static_cast<std::size_t>(cell)).hi;
    }

    void LateUpdate() override;

  private:
    struct Cell {
        Ref<GameObject> nearObject, farObject;
        glm::vec2 lo{0.0f}, hi{0.0f};  // x and z of the bounds
        bool near = true;
    };
    std::vector<Cell> cells_;
};

}  // namespace tv::content
