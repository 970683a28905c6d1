#pragma once
// The garage's icons, drawn in code as simple vector shapes filling their rect (one stroke weight).
// The shape can change at run time (the price bar swaps banknote and gem).
#include <cstdint>

#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"

namespace tv {

enum class IconShape : std::uint8_t {
    Banknote,
    Gem,
    Gear,
    Wrench,
    Brush,
    BackArrow,
    Lock,
    Play,
    ChevronLeft,
    ChevronRight,
    Close,
    Video,   // a rewarded advert
    Camera,  // the social page
    Star,    // rate the game
    Flag,    // free drive
    Traffic,
    Drift,
    Jump,
};

class GarageIcon : public ui::Graphic {
  public:
    IconShape shape = IconShape::Gear;
    // When set, the shape follows that icon's (a buy button shows the price's currency).
    Ref<GarageIcon> shapeFrom;
    GarageIcon() { raycastTarget = false; }
    void Draw(ui::DrawContext& ctx) override;
};

}  // namespace tv
