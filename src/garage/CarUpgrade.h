#pragma once
// One row of the garage's upgrade screen (engine, tires, turbo, transmission, suspension or nitro) for
// the shown car: its level bar, level and price labels, and the purchase of the next level. The purchase
// rule (UpgradeShop) charges, saves the row and lets the car take the level (scores, CarTuning) in one
// store transaction; this row binds its outcome to the labels, tweens, sound and the bank screen. The nitro
// row stays locked until the car's engine is at level 7 and its turbo at level 5.
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/UiTypes.h"

namespace tv {

class AudioSource;
struct UpgradePrice;

namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui

class CarUpgrade : public Component {
  public:
    static constexpr double kLevelUpEffectSeconds = 0.3;

    Ref<ui::Image> lvlSlider;
    Ref<ui::Label> lvlText;
    Ref<ui::Label> priceText;
    int lvlValue = 1;
    std::string upGradePropertyName;
    int upGradeCashAmount = 300;
    int amountOfIncrase = 100;
    std::string _carName;
    Ref<AudioSource> audioSource;
    AudioClipPtr upGradeClip;
    ui::Color tempSliderColor{1, 1, 1, 1};
    Ref<ui::Label> lockedTxt;
    Ref<ui::Label> nosPriceTxt;
    Ref<ui::Button> nitroUpgrdButton;
    Ref<GameObject> lvlSliderObj;
    Ref<GameObject> levelUpParticle;
    bool isNosActive = false;

    void Start() override;
    void OnEnable() override;

    void Init();
    void PropertyUpGrade();
    void SetNitroButtonSettings();
    void UpGradeCarAndStats();

  private:
    Sequence LevelUpEffect();
    // The car's scores and tuning for one level of this row; run inside the purchase's transaction.
    void RaiseCar();
    void ShowLevelBought(const UpgradePrice& row);
    void ShowPrice();
    bool isNosRow() const;
};

// "$ " and the amount in the player's number format ("$ 1,200").
std::string CashText(int amount);

}  // namespace tv
