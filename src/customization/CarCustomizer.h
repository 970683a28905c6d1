#pragma once
// The logic behind the garage's customization editors, one per garage scene (CarCustomizer::Instance()).
// It works on the active player car (the car the showroom shows): each editor takes a snapshot when it
// opens, previews on the car's materials, sells the change through the confirmation dialog and saves it,
// or puts the snapshot back when the player leaves with back. Every purchase (price and look together) is
// one store transaction, so a kill never leaves a look paid and unsaved or saved and unpaid.
//
// The garage reaches the dialog, the bank and the colour picker through CustomizerHost (this module sits
// below the garage's screen flow). Sources: CarCustomizerFrame.cpp (start-up, purchase protocol, pop-up,
// quit revert), CustomizerPaint.cpp, CustomizerDecals.cpp, CustomizerPlate.cpp, CustomizerRims.cpp,
// CustomizerSuspension.cpp.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SceneSingleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace tv {

class AudioSource;
class CarCustomization;
class CarStats;
class CarWheels;
class TextMesh3D;
class VehicleController;

namespace ui {
class Button;
class ColorPicker;
class InputField;
class Label;
class Slider;
}  // namespace ui

// What the customizer needs of the garage's screen flow, wired by the garage builder. Every function
// may be empty (tests, a scene without dialog): the customizer then skips that step.
struct CustomizerHost {
    std::function<void()> OpenConfirmation;
    std::function<void()> CloseConfirmation;
    std::function<void()> BankOpenScreen;
    std::function<void()> ConfirmIconSetDiamond;
    std::function<void()> ConfirmIconSetCash;
    std::function<bool()> isOpenScreen;                      // ScreenManager.isOpenScreen
    std::function<void(bool)> SetCamSetPosition;             // ScreenManager.isCamSetPosition
    std::function<void(int, int, float)> SetCameraRotation;  // CameraRotate: pitch, yaw, distance
    std::function<float()> CameraYaw;                        // the orbit's current yaw, 0..360
    Ref<ui::Label> confirmPriceTxt;
    Ref<ui::Button> YesConfirmButton;
    Ref<GameObject> customizeMenu;
    Ref<ui::ColorPicker> colorPicker;  // the picker widget; its object is what gets activated
};

enum class CustomizerCurrency { Cash, Diamonds };

class CarCustomizer : public SceneSingleton<CarCustomizer> {
  public:
    // ---- controls (scene data)
    Ref<ui::Button> wheelNextButton;
    Ref<ui::Button> wheelPrevButton;
    Ref<ui::Slider> frontCamberSlider;
    Ref<ui::Slider> rearCamberSlider;
    Ref<ui::Slider> frontSuspansionSlider;
    Ref<ui::Slider> rearSuspansionSlider;
    Ref<ui::Slider> glassSlider;
    Ref<ui::Slider> carBodyColorSlider;
    Ref<ui::Slider> carCaliperColorSlider;
    Ref<ui::Slider> carWheelColorSlider;
    std::string carName;

    float tempFrontCamberValue = 0.0f;
    float tempRearCamberValue = 0.0f;
    float tempFrontSuspansionValue = 0.0f;
    float tempRearSuspansionValue = 0.0f;

    // ---- prices
    int CamberAndSuspansionPrice = 2500;
    int carNumberPlatePrice = 500;
    int carGlassPrice = 500;
    int carBodyColorPrice = 1000;
    int carProWheelPrice = 10;  // diamonds
    int carCaliperColorPrice = 500;
    int carWheelColorPrice = 500;
    int carStickerPrice = 500;
    int carHologramPrice = 2500;
    int carCamouflagePrice = 2500;
    int carProCamouflagePrice = 0;  // diamonds

    // ---- sounds
    Ref<AudioSource> audioSource;  // taken from this object at start-up
    AudioClipPtr camberSuspansionPositiveClip;
    AudioClipPtr negativeClip;
    AudioClipPtr carPaintClip;
    AudioClipPtr carBodyPaintClip;
    AudioClipPtr wheelClip;

    // ---- apply buttons (punched when nothing changed) and their enabled state
    Ref<GameObject> carStickerApplyButton;
    Ref<GameObject> carNumberPlateApplyButton;
    Ref<GameObject> camberinstallButton;
    Ref<GameObject> glassColorApplyButton;
    Ref<GameObject> bodyColorApplyButton;
    Ref<GameObject> caliperColorApplyButton;
    Ref<GameObject> wheelColorApllyButton;
    Ref<GameObject> wheelRimsApllyButton;
    Ref<ui::Button> carCmfProButton;
    Ref<ui::Button> carCmfProWheelButton;
    Ref<ui::Button> carCmfButton;
    Ref<ui::Button> carHlgrmButton;
    Ref<ui::Button> carStckButton;
    Ref<ui::Button> carNumberPlateButton;
    Ref<ui::InputField> numberPlateinputField;
    Ref<TextMesh3D> currentCarNumberPlateText;  // the active car's plate, taken when the editor opens

    // ---- pop-up and labels
    Ref<GameObject> infoScreen;
    Ref<ui::Label> infoText;
    Ref<ui::Label> wheelRimsPriceTxt;
    Ref<ui::Label> carFeatureText;
    std::vector<Color> categoryColors;  // tier colours: BASIC, ELITE, PRO, PRO++ (empty: the content's)
    Ref<GameObject> CaliperMenuButton;

    // ---- decals
    int stickerIndex = 0;
    Ref<ui::Label> stickerCountTxt;
    Ref<ui::Button> nextStickerButton;
    Ref<ui::Button> prevStickerButton;
    std::vector<Ref<ui::Label>> shopPriceTxt;  // ten price labels, see StartUp

    // ---- snapshots
    Color tempGlassColor{0, 0, 0, 0};
    float tempTintValue = 0.5f;
    // The glass's own tint when its editor opened, before the editor raised it to at least 0.5: what
    // back puts on the glass, so opening the editor and leaving it darkens nothing.
    float glassTintAtOpen = 0.5f;
    int camouflageProWheelIndex = -1;
    int tempCamouflageProWheelIndex = 0;
    int camouflageProIndex = -1;
    int tempCamouflageProIndex = 0;
    int camouflageIndex = -1;
    int tempCamouflageIndex = 0;
    std::string tempCarNumberPlate;
    int hologramIndex = -1;
    int tempHologramIndex = 0;
    Color tempStickerColor{0, 0, 0, 0};
    int tempStickerIndex = 0;
    std::shared_ptr<Material> carBodyMaterial;
    Ref<ui::Label> stickerLocationText;
    int stickerLocationFactor = 1;
    Color tempBodyColor{0, 0, 0, 0};
    float tempGlossValue = 0.5f;
    std::shared_ptr<Texture> activeTexture;
    Color activeColor{0, 0, 0, 0};
    Color tempCaliperColor{0, 0, 0, 0};
    float tempCaliperGlossValue = 0.5f;
    Color tempWheelColor{0, 0, 0, 0};
    float tempWheelColorGlossValue = 0.5f;

    CustomizerHost host;

    // ---- frame (CarCustomizerFrame.cpp)
    void Start() override;              // start-up: removed in the driving scene; price labels; sliders
    void OnApplicationQuit() override;  // the quit-time revert
    void OnDestroy() override;

    // The active car's components; null when there is no active player car. Each call first stores the
    // active car's name in carName.
    VehicleController* ActiveCar();
    CarCustomization* ActiveCustomization();
    CarWheels* ActiveWheels();
    CarStats* ActiveStats();

    // One editor's purchase, as the frame runs it.
    struct Purchase {
        int price = 0;
        CustomizerCurrency currency = CustomizerCurrency::Cash;
        std::function<bool()> changed;  // the editor's change test
        std::function<void()> save;     // the editor's save, without paying (the frame pays)
        std::function<void()> confirm;  // the editor's Confirm operation (the dialog's Yes)
        AudioClipPtr successClip;
        std::string positiveKey;  // "UI Table" entries
        std::string negativeKey;
        Ref<GameObject> punchButton;
    };
    // Apply: dialog (enough and changed), bank (not enough) or the nothing-changed feedback.
    void ApplyPurchase(const Purchase& p);
    // Confirm: pays and saves in one store transaction when still enough and changed; always closes
    // the dialog. True when it bought.
    bool ConfirmPurchase(const Purchase& p);
    void ShowInfo(const std::string& tableKey, bool success);
    void PunchButton(GameObject* button);
    void PlayClip(const AudioClipPtr& clip);
    // Writes the ten price labels (thousands separators, "$ " before cash prices).
    void SetPriceLabels();
    static std::string CashPriceText(int price);     // "$ 1,000"
    static std::string DiamondPriceText(int price);  // "1,000"

    // ---- camber and suspension (CustomizerSuspension.cpp)
    void CarSliderSet();
    void SetFrontCamberChange(float value);
    void SetRearCamberChange(float value);
    void SetFrontSuspansionChange(float value);
    void SetRearSuspansionChange(float value);
    void SetInstallCamberAndSuspansion();
    void SuspansionConfirm();
    void SetDefaultCamberAndSuspansion();

    // ---- paint (CustomizerPaint.cpp)
    void SetCarBodyColorValue();
    void CarBodyGlossSliderChange(float value);
    void ApplyCarBodyColor();
    void ConfirmCarBodyColor();
    void SetDefaultBodyColor();
    void SetCarGlassColorValue();
    void CarGlassTintSliderChange(float value);
    void ApplyCarGlassColor();
    void ConfirmCarGlassColor();
    void SetDefaultGlassColor();
    void SetCarCaliperColorValue();
    void CarCaliperGlossSliderChange(float value);
    void ApplyCarCaliperColor();
    void ConfirmCaliperColor();
    void SetDefaultCaliperColor();
    void SetCarWheelColorValue();
    void CarWheelColorGlossSliderChange(float value);
    void ApplyCarWheelColor();
    void ConfirmCarWheelColor();
    void SetDefaultWheelColor();
    // Two colours are equal when the sum of squared channel differences is below 9.9999994e-11.
    static bool SameColor(Color a, Color b);

    // ---- decals (CustomizerDecals.cpp)
    void SetCarStickerValue();
    void SetStickerLocation();
    void NextSticker();
    void PreviousSticker();
    void SpawnSticker();
    void ApplyCarSticker();
    void ConfirmCarSticker();
    void SetDefaultSticker();
    void SetCarHologramValue();
    void SetCarHologram(int hlgIndex);
    void ApplyCarHologram();
    void ConfirmCarHologram();
    void SetDefaultHologram();
    void SetCarCamouflageValue();
    void SetCarCamouflage(int cmfIndex);
    void ApplyCarCamouflage();
    void ConfirmCarCamouflage();
    void SetDefaultCamouflage();
    void SetCarProCamouflageValue();
    void SetCarProCamouflage(int cmfIndex);
    void ApplyCarProCamouflage();
    void ConfirmCarProCamouflage();
    void SetDefaultProCamouflage();
    void SetCarProWheelCamouflageValue();
    void SetCarProWheelCamouflage(int cmfIndex);
    void ApplyCarProWheelCamouflage();
    void ConfirmCarProWheelCamouflage();
    void SetDefaultProWheelCamouflage();
    int stickerCount() const;

    // ---- number plate (CustomizerPlate.cpp)
    void SetCarNumberPlateValue();
    void UpdateNumberPlateText();
    void ApplyCarNumberPlateText();
    void ConfirmCarNumberPlate();
    void SetDefaultNumberPlate();

    // ---- rims (CustomizerRims.cpp)
    void ChangeWheelsPrev();
    void ChangeWheelsNext();
    void SetInstallWheelRims();
    void ConfirmInstallWheelRims();
    void SetDefaultWheelRims();

  private:
    void BindSliders();
    void UnbindSliders();
    void KeepSuspansionSceneRanges();
    std::vector<std::uint64_t> sliderListeners_;
    // The suspension sliders' and their labels' own minimums (front, rear; slider, label), put back for
    // a car that is not off-road after an off-road car narrowed them.
    float suspansionSceneMin_[2][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}};
    bool suspansionSceneMinKept_ = false;
};

}  // namespace tv
