#pragma once
// Vector icons of the driving HUD (camera, reset, gear up/down, nitro flame, handbrake, arrows, pedals,
// steering wheel), drawn in code in one stroke weight so they stay sharp at every screen size. Not a
// raycast target: the button under it takes the press.
#include <cstdint>

#include "platform/ui/Graphic.h"

namespace tv {

enum class DriveIconKind : std::uint8_t {
    Camera,
    Reset,
    GearUp,
    GearDown,
    Nitro,
    Handbrake,
    ArrowLeft,
    ArrowRight,
    Gas,
    Brake,
    SteeringWheel,
};

class DriveIcon final : public ui::Graphic {
  public:
    DriveIcon() { raycastTarget = false; }
    DriveIconKind kind = DriveIconKind::Camera;
    float strokeFraction = 0.09f;  // stroke width as a fraction of the icon's size

    void Draw(ui::DrawContext& ctx) override;
};

}  // namespace tv
