#pragma once
// The promotion drawn over the game while a desktop advert is on screen: the car's model on a turntable
// under a camera of its own, its card (name, slogan, price, stats), the countdown and the close control.
// It hides the game's own screens while it shows, so nothing of them draws over the promotion.
#include <functional>
#include <vector>

#include "content/CarCatalogue.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace tv {

class DesktopAdSdk;

inline constexpr const char* kPromoLayerName = "AdPromo";
inline constexpr int kPromoCanvasOrder = 1000;
inline constexpr int kBannerCanvasOrder = 950;

class PromoOverlay final : public Component {
  public:
    DesktopAdSdk* sdk = nullptr;  // cleared by the service when it goes first
    bool rewarded = false;
    Ref<ui::Canvas> canvas;
    Ref<ui::Label> countdown;
    Ref<GameObject> countdownPanel;
    Ref<ui::Label> note;
    Ref<GameObject> closeButton;
    Ref<ui::Image> progress;
    Ref<GameObject> turntable;
    Ref<Camera> camera;
    content::CarDimensions car;

    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    // Disables every other root canvas that is drawing (remembered, given back when the overlay goes).
    void HideGameScreens();
    // Gives back what HideGameScreens took, at once (the overlay itself goes at the end of the frame).
    void RestoreGameScreens();

  private:
    void FrameCar();
    std::vector<Ref<ui::Canvas>> hidden_;
    double spin_ = 0.0;
};

// The full-screen promotion's root object (kept across scene loads; the service destroys it on close).
GameObject& BuildPromoOverlay(DesktopAdSdk& sdk, bool rewarded, const content::CarDescription* car);
// The bottom banner; onTap runs on every tap.
GameObject& BuildPromoBanner(const content::CarDescription* car, std::function<void()> onTap);

// "{0}" replaced by the number.
std::string FillCount(std::string text, int value);

}  // namespace tv
