/*
 * Assembles the garage scene in code and hands back pointers to the parts its caller needs. The UI
 * references travel in one ScreenManager::Refs value: builder after builder receives it, the
 * customizer and its host copy entries from it, and Wire finally takes it by move. The order of
 * the steps therefore matters: the camera comes before the showroom that points at it, the
 * customizer before its editors, and the wallet after the screens. Callbacks between managers go
 * through Ref handles or lookups made at call time, so they do nothing once their target is gone.
 */
#include "garage/GarageSetup.h"

#include "ads/AdsManager.h"
#include "ads/GDPRScript.h"
#include "content/ThumbnailWarmer.h"
#include "core/PlayerManager.h"
#include "customization/CarCustomizer.h"
#include "garage/CameraRotate.h"
#include "garage/CarSetup.h"
#include "garage/CarTuning.h"
#include "garage/CustomizeEditorsUi.h"
#include "garage/GarageUiKit.h"
#include "garage/ScreenManager.h"
#include "garage/ShopManager.h"
#include "garage/StatsManagerUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/ScreenStack.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {
namespace {

// Raises the aim point 0.6 m above the turntable spot, so the camera looks at the body of the car
// and not at the floor under it.
constexpr glm::vec3 kLookAtOffsetM{0.0f, 0.6f, 0.0f};

// Adds a sound source that stays quiet until a clip is played on it and that follows the "Sound"
// output group.
AudioSource& Source(GameObject& g) {
    AudioSource& a = g.AddComponent<AudioSource>();
    a.playOnAwake = false;
    a.SetOutputGroup("Sound");
    return a;
}

// The spot's position is read once, here. The look target is an object of its own, so the orbit
// has something to circle that does not depend on the car standing there.
CameraRotate& BuildCamera(Transform& spot) {
    GameObject& look = GameObject::Create("cameraTarget");
    look.transform().SetPosition(spot.position() + kLookAtOffsetM);

    GameObject& g = GameObject::Create("GarageCamera");
    g.SetTag("MainCamera");
    Camera& cam = g.AddComponent<Camera>();
    cam.fieldOfViewDeg = 50.0f;
    cam.nearClipM = 0.1f;
    cam.farClipM = 120.0f;
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = {0.025f, 0.03f, 0.045f, 1.0f};
    // A front three-quarter view to start from; the orbit takes over from here.
    constexpr float kYaw = 145.0f, kPitch = 12.0f, kDistance = 6.2f;
    glm::quat rotation = QuatFromEuler({kPitch, kYaw, 0.0f});
    // Stepping back along the rotated +Z axis leaves the target straight ahead at exactly
    // kDistance, whatever the two angles are.
    g.transform().SetPositionAndRotation(
        look.transform().position() - rotation * glm::vec3(0, 0, 1) * kDistance, rotation);
    CameraRotate& orbit = g.AddComponent<CameraRotate>();
    orbit.targetObject = Ref<GameObject>(look);
    // The orbit gets the distance the camera was just placed at, 6.2, which lies between the
    // limits of 3.2 and 11, as the starting pitch of 12 lies between -5 and 60.
    orbit.averageDistance = kDistance;
    orbit.minDistance = 3.2f;
    orbit.maxDistance = 11.0f;
    orbit.yMinLimit = -5;
    orbit.yMaxLimit = 60;
    return orbit;
}

// The customizer's object: its sounds, and what it asks of the screen flow, the showroom and the camera.
CarCustomizer& BuildCustomizer(ScreenManager& screens, ShopManager& shop) {
    // The clips are fetched by name from the shared library. The source is added to the same
    // object as the customizer, and its reference is not kept here.
    GameObject& g = GameObject::Create("CarCustomizer");
    CarCustomizer& customizer = g.AddComponent<CarCustomizer>();
    Source(g);
    SoundLibrary& sounds = SoundLibrary::Get();
    customizer.camberSuspansionPositiveClip = sounds.Clip("suspension");
    customizer.negativeClip = sounds.Clip("negative");
    customizer.carPaintClip = sounds.Clip("paint");
    customizer.carBodyPaintClip = sounds.Clip("bodyPaint");
    customizer.wheelClip = sounds.Clip("wheel");

    CustomizerHost& host = customizer.host;
    // The callbacks below capture these handles by value, not the reference parameters, so they
    // may outlive this function and can tell when a manager has been destroyed.
    const Ref<ScreenManager> s(screens);
    const Ref<ShopManager> showroom(shop);
    // The question is set before the pop-up opens, because the same pop-up serves other questions
    // too and would otherwise show the last one set.
    host.OpenConfirmation = [s] {
        if (ScreenManager* m = s.get()) {
            m->SetConfirmationQuestion("BuyLookQuestion", "Buy this change?");
            m->OpenConfirmation();
        }
    };
    host.CloseConfirmation = [s] {
        if (ScreenManager* m = s.get()) m->CloseConfirmation();
    };
    host.BankOpenScreen = [s] {
        if (ScreenManager* m = s.get()) m->BankOpenScreen();
    };
    host.ConfirmIconSetCash = [showroom] {
        if (ShopManager* m = showroom.get()) m->ConfirmIconSetCash();
    };
    host.ConfirmIconSetDiamond = [showroom] {
        if (ShopManager* m = showroom.get()) m->ConfirmIconSetDiamond();
    };
    // Answers false when the screen manager is gone, as if no screen were open.
    host.isOpenScreen = [s] {
        ScreenManager* m = s.get();
        return m && m->isOpenScreen;
    };
    host.SetCamSetPosition = [s](bool on) {
        if (ScreenManager* m = s.get()) m->isCamSetPosition = on;
    };
    // The camera is looked up on each call instead of being captured, so the call is simply
    // dropped in a scene without an orbit camera.
    host.SetCameraRotation = [](int pitch, int yaw, float distance) {
        if (CameraRotate* cam = CameraRotate::TryInstance()) cam->SetCameraRotation(pitch, yaw, distance);
    };
    // Without a camera the yaw reads as 0, so callers need no check of their own.
    host.CameraYaw = [] {
        CameraRotate* cam = CameraRotate::TryInstance();
        return cam ? cam->CurrentYaw() : 0.0f;
    };
    return customizer;
}

}  // namespace

GarageBuild BuildGarage(const std::string& driveScene) {
    GarageBuild out;
    Transform& spot = BuildShowroomStudio();
    out.camera = &BuildCamera(spot);

    GameObject& ads = GameObject::Create("AdsManager");
    ads.AddComponent<AdsManager>();
    ads.AddComponent<GDPRScript>();

    GameObject& screensObject = GameObject::Create("ScreenManager");
    ScreenManager& screens = screensObject.AddComponent<ScreenManager>();
    // Filled step by step from here to Wire. Whatever copies a field out of it must run after the
    // step that sets that field.
    ScreenManager::Refs refs;
    refs.screenStack = Ref<ui::ScreenStack>(screensObject.AddComponent<ui::ScreenStack>());
    refs.audioSource = Ref<AudioSource>(Source(screensObject));
    refs.menuMove = SoundLibrary::Get().Clip("menuMove");
    refs.menuBack = SoundLibrary::Get().Clip("menuBack");
    out.screens = &screens;

    GameObject& shopObject = GameObject::Create("ShopManager");
    ShopManager& shop = shopObject.AddComponent<ShopManager>();
    shop.spawnPosition = Ref<GameObject>(spot.gameObject());
    shop.audioSource = Ref<AudioSource>(Source(shopObject));
    shop.buyClip = SoundLibrary::Get().Clip("buy");
    shop.negativeClip = SoundLibrary::Get().Clip("negative");
    shop.positiveClip = SoundLibrary::Get().Clip("positive");
    // Needs BuildCamera to have run: the Camera sits on the same object as the orbit held in
    // out.camera.
    shop.garageCamera = Ref<Camera>(out.camera->gameObject().GetComponent<Camera>());
    // Runs for each car the showroom spawns. The game components are ensured first so that the
    // tuning lookup below them can succeed; a car without CarTuning is left as it is.
    shop.onCarSpawned.AddListener([](VehicleController& car) {
        EnsureCarGameComponents(car);
        if (auto* tuning = car.gameObject().GetComponent<CarTuning>()) tuning->ShowInShowroom();
    });
    refs.shopManager = Ref<ShopManager>(shop);
    out.shop = &shop;

    // The choice grids' thumbnails are drawn while the player looks at the showroom.
    GameObject::Create("ThumbnailWarmer").AddComponent<content::ThumbnailWarmer>();
    // The first finish pressed in a grid must not compile its paint variant in play.
    Renderer::Get().warmUpFinishVariants = true;

    // Must exist before BuildHeaderAndHome, which takes it as a parameter.
    GameObject& statsObject = GameObject::Create("StatsManagerUI");
    out.stats = &statsObject.AddComponent<StatsManagerUI>();

    // ---- UI
    ui::Canvas& canvas = ui::CreateCanvas("GarageCanvas", 0);
    Transform& c = canvas.transform();
    ui::CreateDragArea(c, "CameraDragArea").sensitivity = 0.025f;
    // The backdrop behind the home screen. It starts clear and inactive, and ScreenManager fades
    // it to an alpha of 0.44 for a locked car. It is created before the safe area, so it lies
    // under the screens, and it takes no touches, so a drag still reaches the camera area.
    ui::Image& opak = ui::CreateImage(c, "OpakBG", {0.0f, 0.0f, 0.0f, 0.0f});
    ui::RectOf(opak).Stretch();
    opak.raycastTarget = false;
    opak.gameObject().SetActive(false);
    refs.OpakBG = Ref<ui::Image>(opak);
    ui::RectTransform& safe = ui::CreateSafeArea(canvas);

    garage_ui::BuildHeaderAndHome(safe, screens, refs, shop, *out.stats);
    garage_ui::BuildUpgradeScreen(safe, refs);
    // Built between the home and customize screens because BuildCustomizeEditors needs the
    // finished customizer.
    CarCustomizer& customizer = BuildCustomizer(screens, shop);
    garage_ui::BuildCustomizeScreen(safe, screens, refs);
    // Copied only now, since the customize screen has to be built first for the reference to be
    // there.
    customizer.CaliperMenuButton = refs.CaliperMenuButton;
    // The editors lie under the bank and the pop-ups: both open over an editor.
    garage_ui::BuildCustomizeEditors(safe, screens, refs, customizer);
    // Every editor waits hidden until its entry opens it.
    for (const Ref<GameObject>* editor :
         {&refs.rimsMenu, &refs.suspansionMenu, &refs.carGlassMenu, &refs.carBodyColorMenu,
          &refs.carNumberPlateMenu, &refs.carCaliperMenu, &refs.carWheelColorMenu, &refs.carDecalsMenu,
          &refs.carHologramMenu, &refs.carCamouflageMenu, &refs.carProCamouflageMenu,
          &refs.carProWheelCamouflageMenu, &refs.colorPicker}) {
        // A reference that no builder has filled is skipped.
        if (GameObject* g = editor->get()) g->SetActive(false);
    }
    ui::RectTransform& settingsHost = ui::CreateRect(safe.transform(), "settingsHost");
    settingsHost.Stretch();
    // The rect is created at this point so that the settings lie over home and the editors but
    // under the bank, the mode screen and the pop-ups.
    out.settingsParent = &settingsHost.transform();
    garage_ui::BuildBankScreen(safe, screens, refs, shop);
    garage_ui::BuildModeScreen(safe, screens, refs, driveScene);
    garage_ui::BuildPopups(safe, screens, refs, shop);
    CustomizerHost& host = customizer.host;
    // These copies wait until the pop-ups are built and must be made before refs is moved into
    // Wire, which leaves it unusable.
    host.confirmPriceTxt = refs.confirmPriceTxt;
    host.YesConfirmButton = refs.YesConfirmButton;
    host.customizeMenu = refs.customizeMenu;
    // A picker the editors have already given to the host is kept; this only fills an empty slot.
    if (!host.colorPicker && refs.colorPicker) {
        if (auto* picker = refs.colorPicker->GetComponent<ui::ColorPicker>())
            host.colorPicker = Ref<ui::ColorPicker>(*picker);
    }

    // The screen settles in from black (ScreenManager's fade-in); it never blocks a touch.
    ui::Canvas& fadeCanvas = ui::CreateCanvas("FadeCanvas", 50);
    // Starts fully black on a canvas of order 50, above the garage canvas of order 0, so it covers
    // the whole scene while that settles.
    ui::Image& fade = ui::CreateImage(fadeCanvas.transform(), "FadeImage", {0.0f, 0.0f, 0.0f, 1.0f});
    ui::RectOf(fade).Stretch();
    fade.raycastTarget = false;
    refs.FadeImage = Ref<ui::Image>(fade);
    // The last use of refs. A new screen reference has to be filled in above this line, or the
    // manager never receives it.
    screens.Wire(std::move(refs));

    // The garage's wallet; on a later visit the surviving one takes these counters instead (showroom).
    GameObject& walletObject = GameObject::Create("PlayerManager");
    PlayerManager& wallet = walletObject.AddComponent<PlayerManager>();
    // The counters are read from the showroom, so this has to stay after the screen builders that
    // were given the shop.
    wallet.cashNumCounter = shop.menuCashCounter;
    wallet.diamondNumCounter = shop.menuDiaCounter;
    wallet.shopCashCounter = shop.shopCashCounter;
    wallet.shopDiamondCounter = shop.shopDiaCounter;
    return out;
}

}  // namespace tv
