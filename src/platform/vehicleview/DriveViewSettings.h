#pragma once
// Settings of the driving view, one per engine: whether the on-screen (mobile) controls are in use.
// The control type itself lives in VehicleSettings::mobileControlType. The app turns the mobile
// controls off for a keyboard-and-gamepad desktop session if it wants to; they are on by default
// because the mouse presses them like a finger. Reach it with DriveViewSettings::Get().
#include "platform/engine/Engine.h"
#include "platform/engine/EngineService.h"

namespace tv {

class DriveViewSettings final : public EngineService {
  public:
    static DriveViewSettings& Get() { return Engine::Current().GetService<DriveViewSettings>(); }

    bool mobileControlsEnabled = true;
};

}  // namespace tv
