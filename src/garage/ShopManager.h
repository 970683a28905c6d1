#pragma once
// The garage's showroom: one display copy of every catalogue car on the turntable spot, one shown at a
// time; stepping through them, price and records of the shown car, buying a locked car through the
// confirmation pop-up, handing the shown car to the drive launch, the one-time social-page reward, and
// the re-binding of the wallet's counters when the garage is loaded again. What a purchase decides and
// saves is the Shop rule's; this component binds its outcome to the pop-up, sounds and home screen.
#include <functional>
#include <vector>

#include "garage/GarageIcons.h"
#include "garage/Shop.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/UiTypes.h"

namespace tv {

class AudioSource;
class Camera;
class CarStats;
class VehicleController;
class GarageIcon;

namespace ui {
class Button;
class Image;
class Label;
class NumberCounter;
}  // namespace ui

class ShopManager : public Component {
  public:
    static constexpr double kSetTextsDelaySeconds = 0.25;
    static constexpr int kFollowUsReward = 2000;

    std::vector<Ref<VehicleController>> _spawnedVehicles;
    Ref<GameObject> spawnPosition;
    int selectedIndex = 0;
    Ref<ui::Button> nextButton;
    Ref<ui::Button> previousButton;
    Ref<Camera> garageCamera;
    Ref<ui::Label> carPriceTxt;
    Ref<ui::Label> carNameTxt;  // the shown car's name, above its scores
    Ref<ui::Label> driftStatsTxt;
    Ref<ui::Label> jumpStatsTxt;
    IconShape cashIcon = IconShape::Banknote;
    IconShape diamondIcon = IconShape::Gem;
    ui::Color dolarColor{0.2f, 0.9f, 0.4f, 1.0f};
    ui::Color diamondColor{0.55f, 0.45f, 1.0f, 1.0f};
    Ref<GarageIcon> moneyImageIcon;
    // The confirmation pop-up's currency icon, price and "yes" button. The price and button are taken
    // from the icon's panel at wake when no builder handed them over.
    Ref<GarageIcon> confirmMoneyImage;
    Ref<ui::Label> confirmPriceTxt;
    Ref<ui::Button> YesConfirmButton;
    Ref<AudioSource> audioSource;
    AudioClipPtr buyClip;
    AudioClipPtr negativeClip;
    AudioClipPtr positiveClip;
    Ref<ui::NumberCounter> shopDiaCounter;
    Ref<ui::NumberCounter> shopCashCounter;
    Ref<ui::NumberCounter> menuCashCounter;
    Ref<ui::NumberCounter> menuDiaCounter;

    // Called with every display copy right after it is spawned (the scene fills in what a car lacks).
    Event<VehicleController&> onCarSpawned;

    void Awake() override;
    void Start() override;

    void CreateVehicles();
    void SpawnVehicle();
    void NextVehicle();
    void PreviousVehicle();
    void BuyCar();
    void ConfirmBuyCar();
    void ConfirmIconSetCash();
    void ConfirmIconSetDiamond();
    void SelectVehicle();
    void DeSelectVehicle();
    void SetTexts();
    void FollowUsInstagram();

    VehicleController* shownVehicle() const;
    CarStats* shownStats() const;

  private:
    int count() const { return static_cast<int>(_spawnedVehicles.size()); }
    CarOffer Offer(const CarStats& stats) const;
    void ShowRecords(const CarStats& stats);
    void Play(const AudioClipPtr& clip);
};

}  // namespace tv
