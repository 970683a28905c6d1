// The customize screen's three levels: the main panel, the paint and decals sub-panels, and the twelve
// editors they open. Each level is an entry of the screen stack whose back step runs that level's
// handlers, so the back button and Esc always do the same thing.
#include <utility>

#include "ads/AdsManager.h"
#include "core/CarStats.h"
#include "core/SavedKeys.h"
#include "customization/CarCustomization.h"
#include "customization/CarCustomizer.h"
#include "customization/CarWheels.h"
#include "garage/CameraRotate.h"
#include "garage/GarageText.h"
#include "garage/ScreenManager.h"
#include "platform/engine/Log.h"
#include "platform/localization/Localization.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh3D.h"
#include "platform/store/PreferenceStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenStack.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {
namespace {

// These three names key the sub-panel and main entries of the screen stack: PushCustomizeLevel
// stores one, and later Pop calls find the entry by the same string. Editors are keyed by their
// root object's name instead, so an editor object must not carry one of these names.
constexpr char kMainLevel[] = "customizeMenu";
constexpr char kPaintLevel[] = "customizePaintPanel";
constexpr char kDecalsLevel[] = "customizeDecalsPanel";
constexpr char kHeader[] = "Customization";

constexpr float kShowSeconds = 0.2f;
constexpr float kHideSeconds = 0.12f;
constexpr float kCloseSeconds = 0.2f;
// The plate field opens by its height alone: OpenCarNumberPlateEdit waits 1.3 s and then scales y
// to 1.7 over 0.15 s, so the field stands at full size about 1.45 s after the editor opens.
constexpr float kPlateFieldScale = 1.7f;
constexpr float kPlateFieldSeconds = 0.15f;
constexpr float kPlateFieldDelaySeconds = 1.3f;
// Below this the body box's x decides the plate view's pitch, else its height does.
constexpr float kPlatePitchFromXBelow = 1.51f;

// The showroom's shown car is the active player vehicle.
template <class T>
T* OnShownCar() {
    // Null means either that there is no player vehicle or that it lacks the component, so callers
    // need only one check. The car is looked up on each call, and the result should not be kept
    // across a change of car.
    VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
    return car ? car->gameObject().GetComponent<T>() : nullptr;
}

// The operation is a template argument, so a back handler can run it without holding the
// customizer. The instance is looked up when the handler runs, and nothing happens if there is
// none by then.
template <void (CarCustomizer::*Op)()>
void Customize() {
    if (CarCustomizer* c = CarCustomizer::TryInstance()) (c->*Op)();
}

template <void (CarCustomization::*Op)()>
void OnLook() {
    if (CarCustomization* look = OnShownCar<CarCustomization>()) (look->*Op)();
}

template <void (CarWheels::*Op)()>
void OnWheels() {
    if (CarWheels* wheels = OnShownCar<CarWheels>()) (wheels->*Op)();
}

// An editor's back: first the level it returns to, then the revert of what it previewed.
template <void (ScreenManager::*Level)(), void (CarCustomizer::*Revert)()>
std::function<void()> LevelThenRevert(ScreenManager& screens) {
    // The handler is kept by the screen stack, so it holds a Ref and checks it at the time of the
    // back step. The level's opener removes the editor from the stack through its own clean-up,
    // and the revert then runs even if the manager is gone.
    return [self = Ref<ScreenManager>(screens)] {
        if (ScreenManager* s = self.get()) (s->*Level)();
        Customize<Revert>();
    };
}

// The rims and suspension editors revert first and then reopen the main panel.
template <void (CarCustomizer::*Revert)()>
std::function<void()> RevertThenMain(ScreenManager& screens) {
    // Here the preview is undone while the editor is still on the stack. OpenCustomizeMenu takes
    // the editor off afterwards through HideEditorsOf(0).
    return [self = Ref<ScreenManager>(screens)] {
        Customize<Revert>();
        if (ScreenManager* s = self.get()) s->OpenCustomizeMenu();
    };
}

template <void (ScreenManager::*Op)()>
std::function<void()> Call(ScreenManager& screens) {
    return [self = Ref<ScreenManager>(screens)] {
        if (ScreenManager* s = self.get()) (s->*Op)();
    };
}

}  // namespace

// ---------------------------------------------------------------- helpers

void ScreenManager::FixedView(int pitch, int yawAbove180, int yawOtherwise, float distance) {
    // The flag and the preset belong together: the flag marks the view as set by a screen, and
    // FreeOrbit and CloseCustomize clear it again.
    isCamSetPosition = true;
    CameraPreset(pitch, yawAbove180, yawOtherwise, distance);
}

void ScreenManager::FreeOrbit() {
    // OpenCustomizeMenu switches isRotating off, so an editor that lets the player turn the car
    // has to switch it back on here as well as drop the fixed-view flag.
    isCamSetPosition = false;
    if (CameraRotate* cam = CameraRotate::TryInstance()) cam->isRotating = true;
}

void ScreenManager::FreeOrbit(int pitch, int yawAbove180, int yawOtherwise, float distance) {
    // The preset gives only a starting angle. Unlike FixedView, the flag stays false and rotation
    // stays on.
    FreeOrbit();
    CameraPreset(pitch, yawAbove180, yawOtherwise, distance);
}

// Panels are found by child order under customizeMenu: 0 is the main panel, 1 paint, 2 decals.
// Reordering those children breaks the callers. A negative k becomes a huge value in the cast, so
// the same bound check rejects it and null comes back.
GameObject* ScreenManager::CustomizePanel(int k) const {
    GameObject* menu = customizeMenu.get();
    if (!menu || static_cast<std::size_t>(k) >= menu->transform().childCount()) return nullptr;
    return &menu->transform().GetChild(static_cast<std::size_t>(k)).gameObject();
}

void ScreenManager::TweenCustomizePanel(int k, float scaleY, float seconds, std::function<void()> done) {
    GameObject* panel = CustomizePanel(k);
    if (!panel) {
        // A missing panel counts as one that has already arrived. The completion steps set
        // isCompleteProcess, and without this call the flag would stay false and CloseSubPanel
        // would keep returning early.
        if (done) done();
        return;
    }
    // A newer move of a panel replaces the one still running, and the steps chained after it: a tap on
    // Decals while Paint is still opening must not leave both sub-panels growing.
    TweenEngine::Get().Kill(panel->transform());
    ui::ScreenStack::TweenPanel(*panel, {scaleY, seconds, Ease::OutBack}, std::move(done));
}

void ScreenManager::ShowCustomizePanel(int k, std::function<void()> done) {
    TweenCustomizePanel(k, 1.0f, kShowSeconds, std::move(done));
}

// Hiding is quicker than showing. A switch that chains the two, as OpenSubPanel and CloseSubPanel
// do, takes 0.12 + 0.2 = 0.32 s.
void ScreenManager::HideCustomizePanel(int k, std::function<void()> done) {
    TweenCustomizePanel(k, 0.0f, kHideSeconds, std::move(done));
}

void ScreenManager::ZeroCustomizePanel(int k) {
    // A zero-length tween is used instead of writing the scale directly, because
    // TweenCustomizePanel first kills the move in progress together with its chained steps.
    // Otherwise a half-open panel could go on growing after this call.
    TweenCustomizePanel(k, 0.0f, 0.0f, {});
}

void ScreenManager::HideCustomizeScreen(const Ref<GameObject>& screen) {
    GameObject* g = screen.get();
    if (!g) return;
    // Popping comes first so that an open editor also loses its stack entry and back handler. Pop
    // returns false when there is no such entry, and the object is then just switched off, so
    // callers may pass editors that are not open.
    if (!screenStack->Pop(g->name(), false)) g->SetActive(false);
}

void ScreenManager::HideEditorsOf(int panel) {
    // The sub-panels hide every sub-panel editor and the picker; the main panel hides its own editors
    // too, but leaves the plate editor to the decals panel, which shrinks its field first.
    for (const Ref<GameObject>* editor :
         {&carBodyColorMenu, &carDecalsMenu, &carHologramMenu, &carCamouflageMenu, &carProCamouflageMenu,
          &carProWheelCamouflageMenu, &carCaliperMenu, &carWheelColorMenu, &colorPicker}) {
        HideCustomizeScreen(*editor);
    }
    // Passing 1 or 2 gives the same result. Only 0 adds the three editors that return to the main
    // panel.
    if (panel == 0) {
        for (const Ref<GameObject>* editor : {&suspansionMenu, &carGlassMenu, &rimsMenu}) {
            HideCustomizeScreen(*editor);
        }
    }
}

// The root may be empty: the paint and decals levels pass {} because their panels are children of
// customizeMenu and are scaled by TweenCustomizePanel. Their entries exist for the header and the
// back step.
void ScreenManager::PushCustomizeLevel(const std::string& name, const Ref<GameObject>& root,
                                       std::function<void()> onBack) {
    ui::ScreenDef level;
    level.name = name;
    level.root = root;
    level.headerKey = kHeader;
    level.onBack = std::move(onBack);
    screenStack->Push(std::move(level));
}

void ScreenManager::ShowEditor(const Ref<GameObject>& editor, int parentPanel, std::function<void()> onBack) {
    // The editor must not be null, since its name is read at once; the openers check this before
    // calling. The parent panel is set to zero height before customizeMenu goes off, so on the way
    // back it grows from nothing. If the panel was still opening, its completion is dropped, and
    // reopening the level sets isCompleteProcess again.
    PushCustomizeLevel(editor->name(), editor, std::move(onBack));
    ZeroCustomizePanel(parentPanel);
    customizeMenu->SetActive(false);
}

// ---------------------------------------------------------------- levels

void ScreenManager::OpenCustomizeMenu() {
    // The references used below without a null check, such as carStats and homeScreen, rely on
    // this guard.
    if (!wired_) return;
    HeaderFlash();
    CameraRotate* cam = CameraRotate::TryInstance();
    if (cam) cam->isRotating = false;
    isBankClosedOnMainMenuActive = false;
    carStats->SetActive(false);
    // This is the way in from the home screen and also the way back from the rims, glass and
    // suspension editors. Whatever lies above the main level is therefore cleared first, editors
    // before sub-panels.
    HideEditorsOf(0);
    screenStack->Pop(kPaintLevel, false);
    screenStack->Pop(kDecalsLevel, false);
    PushCustomizeLevel(kMainLevel, customizeMenu, Call<&ScreenManager::CloseCustomize>(*this));
    isOpenScreen = true;
    homeScreen->SetActive(false);
    ShowCustomizePanel(0, [self = Ref<ScreenManager>(*this)] {
        if (ScreenManager* s = self.get()) s->isCompleteProcess = true;
    });
    if (cam) {
        // The car is framed in the part of the screen the panels leave free.
        cam->coveringPanel = customizePanelArea;
        cam->coveringCard = {};
    }
    // OpenDecalsMenu and CloseSubPanel use the same four numbers, so moving between these panels
    // leaves the framing unchanged. Change all three together.
    FixedView(4, 235, 120, 4.94f);
}

void ScreenManager::OpenSubPanel(int panel) {
    // The flag stays false until the main panel has shrunk and the sub-panel has grown. During
    // that time CloseSubPanel ignores the back step.
    isCompleteProcess = false;
    HideEditorsOf(panel);
    // ShowEditor switched this object off. The panels are its children, so without this line a
    // sub-panel reopened from an editor would reach full scale and still not be seen.
    customizeMenu->SetActive(true);
    // Paint and decals exclude each other: opening panel 1 drops the decals entry and opening
    // panel 2 drops the paint entry, so a back step never leads from one to the other.
    screenStack->Pop(panel == 1 ? kDecalsLevel : kPaintLevel, false);
    PushCustomizeLevel(panel == 1 ? kPaintLevel : kDecalsLevel, {},
                       panel == 1 ? Call<&ScreenManager::ClosePaintMenu>(*this)
                                  : Call<&ScreenManager::CloseDecalsMenu>(*this));
    // The sub-panel starts to grow only when the main panel's move has ended. Coming back from an
    // editor the main panel is already at zero, and the chain still passes through it to reach the
    // second step.
    HideCustomizePanel(0, [self = Ref<ScreenManager>(*this), panel] {
        ScreenManager* s = self.get();
        if (!s) return;
        s->ShowCustomizePanel(panel, [self] {
            if (ScreenManager* done = self.get()) done->isCompleteProcess = true;
        });
    });
}

void ScreenManager::OpenPaintMenu() {
    if (!wired_) return;
    // No view is set here, so a paint editor's camera preset is not replaced until CloseSubPanel
    // frames the car again.
    OpenSubPanel(1);
}

void ScreenManager::OpenDecalsMenu() {
    if (!wired_) return;
    // HideEditorsOf skips the plate editor, so coming back from it is handled here. The player may
    // go back within the 1.3 s delay, so the pending growth is killed first; otherwise it would
    // enlarge the field after the close.
    if (GameObject* plate = carNumberPlateMenu.get(); plate && plate->activeSelf()) {
        // The plate field shrinks, then its editor hides (the stack entry's close tween does both).
        if (GameObject* field = numberField.get()) TweenEngine::Get().Kill(field->transform());
        // False means the editor is active without a stack entry. The shrink is then played by
        // hand with the same 0.15 s and easing as the entry's close tween, and the editor goes off
        // only when it ends.
        if (!screenStack->Pop(plate->name())) {
            GameObject* field = numberField.get();
            if (!field) {
                plate->SetActive(false);
            } else {
                ui::ScreenStack::TweenPanel(*field, {0.0f, kPlateFieldSeconds, Ease::InOutQuart},
                                            [ref = carNumberPlateMenu] {
                                                if (GameObject* p = ref.get()) p->SetActive(false);
                                            });
            }
        }
    }
    OpenSubPanel(2);
    FixedView(4, 235, 120, 4.94f);
}

void ScreenManager::CloseSubPanel(int panel) {
    // While a sub-panel is still opening this returns before the Pop, so its entry stays and a
    // later back step can still close it.
    if (!isCompleteProcess) return;
    // OpenSubPanel never removed the main level's entry, so nothing has to be pushed here: once
    // this entry is gone, back leads to CloseCustomize.
    screenStack->Pop(panel == 1 ? kPaintLevel : kDecalsLevel, false);
    HideCustomizePanel(panel, [self = Ref<ScreenManager>(*this)] {
        ScreenManager* s = self.get();
        if (!s) return;
        s->ShowCustomizePanel(0, [self] {
            if (ScreenManager* done = self.get()) done->isCompleteProcess = true;
        });
    });
    FixedView(4, 235, 120, 4.94f);
}

void ScreenManager::ClosePaintMenu() {
    if (wired_) CloseSubPanel(1);
}

void ScreenManager::CloseDecalsMenu() {
    if (wired_) CloseSubPanel(2);
}

void ScreenManager::CloseCustomize() {
    if (!wired_) return;
    AdsManager::InsterstitialGoster();
    HeaderFlash();
    carStats->SetActive(true);
    HideCustomizeScreen(rimsMenu);
    // Whatever panel move was under way stops here, so the menu opens from closed panels next time.
    for (int k : {1, 2}) ZeroCustomizePanel(k);
    TweenCustomizePanel(0, 0.0f, kCloseSeconds, {});
    isBankClosedOnMainMenuActive = true;
    screenStack->Pop(kPaintLevel, false);
    screenStack->Pop(kDecalsLevel, false);
    // The sub-levels go before the main one, in the reverse order of opening. If the main entry is
    // not on the stack, its root is switched off directly.
    if (!screenStack->Pop(kMainLevel, false)) customizeMenu->SetActive(false);
    SetHeader("HeaderGaraj");
    homeScreen->SetActive(true);
    // Undoes what OpenCustomizeMenu and the editors did to the camera: the fixed-view flag, the
    // stopped rotation and the screen area reserved for the panels. Leaving coveringPanel set
    // would keep the car framed beside a panel that is closed.
    isCamSetPosition = false;
    if (CameraRotate* cam = CameraRotate::TryInstance()) {
        cam->isRotating = true;
        cam->coveringPanel = {};
    }
}

// ---------------------------------------------------------------- editors

void ScreenManager::OpenCustomizeRimsEdit() {
    if (!wired_ || !rimsMenu) return;
    ZeroCustomizePanel(0);
    CarWheels* wheels = OnShownCar<CarWheels>();
    if (wheels) {
        if (CarStats* stats = OnShownCar<CarStats>()) {
            // The saved choice for this car replaces the index in memory, and without a saved key
            // the index stays as it is. This must come before SetNextPrevButtonConfiguration,
            // which is given that index.
            const std::string key = keys::PerCar(stats->carName, keys::car::kActiveWheel);
            if (Prefs().HasKey(key)) wheels->wheelSelectedIndex = Prefs().GetInt(key);
        }
        wheels->SetNextPrevButtonConfiguration(wheels->wheelSelectedIndex);
    }
    PushCustomizeLevel(rimsMenu->name(), rimsMenu,
                       RevertThenMain<&CarCustomizer::SetDefaultWheelRims>(*this));
    if (CarCustomizer* c = CarCustomizer::TryInstance(); c && wheels) {
        if (ui::Label* price = c->wheelRimsPriceTxt.get())
            price->SetText("$ " + Loc().FormatN0(wheels->activeWheelRimsPrice));
    }
    customizeMenu->SetActive(false);
    FixedView(-6, 270, 90, 4.2f);
}

void ScreenManager::OpenCarPaint() {
    if (!wired_ || !carBodyColorMenu) return;
    // The glass, caliper and wheel colour editors follow the same order: the customizer's value,
    // the colour choice on the car, then the editor on the stack. Back runs OpenPaintMenu, which
    // removes this editor, and then SetDefaultBodyColor.
    Customize<&CarCustomizer::SetCarBodyColorValue>();
    OnLook<&CarCustomization::ChooseCarBodyColorButtonClick>();
    ShowEditor(carBodyColorMenu, 1,
               LevelThenRevert<&ScreenManager::OpenPaintMenu, &CarCustomizer::SetDefaultBodyColor>(*this));
    FreeOrbit(16, -180, 140, 5.25f);
}

void ScreenManager::OpenCarNumberPlateEdit() {
    if (!wired_ || !carNumberPlateMenu) return;
    Customize<&CarCustomizer::SetCarNumberPlateValue>();
    // The entry is built by hand instead of through ShowEditor because it needs its own panel and
    // close tween. The two steps ShowEditor would add, zeroing panel 2 and switching customizeMenu
    // off, follow the push.
    ui::ScreenDef plate;
    plate.name = carNumberPlateMenu->name();
    plate.root = carNumberPlateMenu;
    plate.panel = numberField;
    // The field grows late (below), so the stack's own open tween is a no-op; its close is the shrink.
    plate.open = {numberField ? numberField->transform().localScale().y : 1.0f, 0.0f, {}};
    plate.close = {0.0f, kPlateFieldSeconds, Ease::InOutQuart};
    plate.headerKey = kHeader;
    plate.onBack =
        LevelThenRevert<&ScreenManager::OpenDecalsMenu, &CarCustomizer::SetDefaultNumberPlate>(*this);
    if (GameObject* field = numberField.get()) {
        TweenEngine::Get().Kill(field->transform());
        DOScaleY(field->transform(), kPlateFieldScale, kPlateFieldSeconds)
            .SetDelay(kPlateFieldDelaySeconds)
            .SetEase(Ease::OutBack);
    }
    screenStack->Push(std::move(plate));
    ZeroCustomizePanel(2);
    customizeMenu->SetActive(false);

    CarStats* stats = OnShownCar<CarStats>();
    if (ui::InputField* input = numberPlateTextInput.get()) {
        // The key only tells that a plate was saved for this car. The text itself is read from the
        // label on the car, and set without notifying so that opening the editor does not count as
        // typing.
        const bool saved = stats && Prefs().HasKey(keys::PerCar(stats->carName, keys::car::kNumberPlate));
        TextMesh3D* label = stats ? stats->numberPlate.get() : nullptr;
        if (saved && label) {
            input->SetTextWithoutNotify(label->text());
        } else {
            // The prompt is a hint, not a plate: as the field's text it would reach the car's plate
            // through the field's change handler, count as a change to buy, and be cut to the plate's
            // length. The field stays empty and shows the prompt as its placeholder.
            input->SetTextWithoutNotify({});
            if (ui::Label* hint = input->placeholder.get())
                hint->SetText(GarageText("inputNumberPlateText", "Enter plate text"));
        }
    }

    // The pitch stays 0 without a body mesh or with an empty box. The cast drops the fraction: a
    // box with max.x 1.2 gives 1, while max.x 1.8 is over the limit, so max.y is taken, and 1.4
    // also gives 1.
    int pitch = 0;
    CarCustomization* look = OnShownCar<CarCustomization>();
    if (MeshRenderer* body = look ? look->carBodyMesh.get() : nullptr) {
        const Bounds box = body->bounds();
        if (!box.empty()) {
            Log::Info(" deger: {}", box.max.x);
            pitch = static_cast<int>(box.max.x < kPlatePitchFromXBelow ? box.max.x : box.max.y);
        }
    }
    FixedView(pitch, 360, 360, 4.15f);
}

void ScreenManager::OpenCarStickerPaint() {
    if (!wired_ || !carDecalsMenu) return;
    Customize<&CarCustomizer::SetCarStickerValue>();
    OnLook<&CarCustomization::ChooseCarStickerButtonClick>();
    ShowEditor(carDecalsMenu, 2,
               LevelThenRevert<&ScreenManager::OpenDecalsMenu, &CarCustomizer::SetDefaultSticker>(*this));
    // No preset is given here or in the hologram and camouflage editors, so the camera starts from
    // the decals panel's view and is free to turn.
    FreeOrbit();
}

void ScreenManager::OpenCarHologramPaint() {
    if (!wired_ || !carHologramMenu) return;
    Customize<&CarCustomizer::SetCarHologramValue>();
    ShowEditor(carHologramMenu, 2,
               LevelThenRevert<&ScreenManager::OpenDecalsMenu, &CarCustomizer::SetDefaultHologram>(*this));
    FreeOrbit();
}

void ScreenManager::OpenCarCamouflagePaint() {
    if (!wired_ || !carCamouflageMenu) return;
    Customize<&CarCustomizer::SetCarCamouflageValue>();
    ShowEditor(carCamouflageMenu, 2,
               LevelThenRevert<&ScreenManager::OpenDecalsMenu, &CarCustomizer::SetDefaultCamouflage>(*this));
    FreeOrbit();
}

// This editor belongs to the paint panel, while OpenCarCamouflagePaint belongs to decals. The
// index given to ShowEditor and the level in the back handler must name the same panel, or back
// would open a different panel from the one that was left.
void ScreenManager::OpenCarProCamouflagePaint() {
    if (!wired_ || !carProCamouflageMenu) return;
    Customize<&CarCustomizer::SetCarProCamouflageValue>();
    ShowEditor(
        carProCamouflageMenu, 1,
        LevelThenRevert<&ScreenManager::OpenPaintMenu, &CarCustomizer::SetDefaultProCamouflage>(*this));
    FreeOrbit(11, 215, 151, 6.0f);
}

void ScreenManager::OpenCarProWheelPaint() {
    if (!wired_ || !carProWheelCamouflageMenu) return;
    Customize<&CarCustomizer::SetCarProWheelCamouflageValue>();
    ShowEditor(
        carProWheelCamouflageMenu, 1,
        LevelThenRevert<&ScreenManager::OpenPaintMenu, &CarCustomizer::SetDefaultProWheelCamouflage>(*this));
    // These are the same numbers as in the rims editor, but here the player may turn the car away
    // from them.
    FreeOrbit(-6, 270, 90, 4.2f);
}

void ScreenManager::OpenCarCaliperPaint() {
    if (!wired_ || !carCaliperMenu) return;
    Customize<&CarCustomizer::SetCarCaliperColorValue>();
    OnWheels<&CarWheels::ChooseCarCaliperColorButtonClick>();
    ShowEditor(carCaliperMenu, 1,
               LevelThenRevert<&ScreenManager::OpenPaintMenu, &CarCustomizer::SetDefaultCaliperColor>(*this));
    FreeOrbit(-3, 295, 60, 3.9f);
}

void ScreenManager::OpenCarWheelColorPaint() {
    if (!wired_ || !carWheelColorMenu) return;
    Customize<&CarCustomizer::SetCarWheelColorValue>();
    OnWheels<&CarWheels::ChooseCarWheelColorButtonClick>();
    ShowEditor(carWheelColorMenu, 1,
               LevelThenRevert<&ScreenManager::OpenPaintMenu, &CarCustomizer::SetDefaultWheelColor>(*this));
    FreeOrbit(-6, 270, 90, 4.2f);
}

void ScreenManager::OpenCustomizeGlassTintEdit() {
    if (!wired_ || !carGlassMenu) return;
    Customize<&CarCustomizer::SetCarGlassColorValue>();
    OnLook<&CarCustomization::ChooseCarGlassColorButtonClick>();
    // The parent is the main panel, so back goes through OpenCustomizeMenu, whose HideEditorsOf(0)
    // is what removes this editor.
    ShowEditor(
        carGlassMenu, 0,
        LevelThenRevert<&ScreenManager::OpenCustomizeMenu, &CarCustomizer::SetDefaultGlassColor>(*this));
    FixedView(16, 215, 145, 4.0f);
}

void ScreenManager::OpenCustomizeSuspansionEdit() {
    if (!wired_ || !suspansionMenu) return;
    ShowEditor(suspansionMenu, 0, RevertThenMain<&CarCustomizer::SetDefaultCamberAndSuspansion>(*this));
    // The sliders are set after the editor has been pushed, the reverse of the colour editors,
    // which prepare their values first.
    Customize<&CarCustomizer::CarSliderSet>();
    FixedView(1, 230, 130, 5.3f);
}

}  // namespace tv
