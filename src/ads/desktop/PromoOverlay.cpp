/*
 * Builds the full-screen promotion and the bottom banner, and runs the promotion while it is up.
 * BuildPromoOverlay sets up a 3D stage far below the world and a canvas above it, and leaves
 * references to the changing parts in the PromoOverlay component. Update then advances the spin
 * and the sdk's clock, and LateUpdate reads the sdk back into the countdown, close control and
 * progress bar. Taps are passed to the sdk, which decides what follows. The game canvases switched
 * off meanwhile are remembered and given back at the latest in OnDestroy.
 */
#include "ads/desktop/PromoOverlay.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "ads/desktop/DesktopAdSdk.h"
#include "content/CarModel.h"
#include "garage/GarageUiKit.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderLayers.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/Widgets.h"

namespace tv {
namespace {

using garage_ui::Text;
namespace style = ui::style;

// Far under the world, beyond every game camera's far plane, so only the promotion's camera sees it.
constexpr glm::vec3 kStagePosition{0.0f, -3000.0f, 0.0f};
// Used both to set up the camera and in FrameCar's distance calculation; the two must agree or the
// car is framed wrongly.
constexpr float kFieldOfViewDeg = 30.0f;
// One full turn takes 360 / 18 = 20 seconds.
constexpr double kSpinDegreesPerSecond = 18.0;
constexpr Color kPromoBackground{0.02f, 0.055f, 0.1f, 1.0f};

struct Slogan {
    const char* key;
    const char* fallback;
};
// The entry is picked by name hash modulo the array size, so adding or reordering slogans changes
// which car gets which.
constexpr Slogan kSlogans[] = {
    {"deskAdSlogan1", "Born to drift."},
    {"deskAdSlogan2", "Own every corner."},
    {"deskAdSlogan3", "The city is your track."},
};

// Looks the layer up by name first, so later promotions reuse the one claimed earlier. Otherwise
// it names the first unnamed layer from 30 down to 6; layers 0 to 5 are left alone.
int PromoLayer() {
    RenderLayers& layers = RenderLayers::Get();
    int layer = layers.NameToLayer(kPromoLayerName);
    if (layer >= 0) return layer;
    for (int candidate = 30; candidate > 5; --candidate) {
        if (layers.LayerToName(candidate).empty() && layers.SetLayerName(candidate, kPromoLayerName))
            return candidate;
    }
    // With no layer to claim, 31 is used without being named, so the next call searches again.
    return 31;
}

std::shared_ptr<Material> Plain(const char* name, Color color, float gloss) {
    auto m = Material::Create(ShaderKind::Lit, name);
    m->SetColor("_Color", color);
    m->SetFloat("_Glossiness", gloss);
    m->SetFloat("_Metallic", 0.0f);
    // Keeps the scene's fog from tinting the stage.
    m->receiveFog = false;
    return m;
}

ui::Label& Line(Transform& parent, const std::string& name, const Text& text, float size, bool bold,
                glm::vec2 at, glm::vec2 box, ui::Color color, ui::TextAlign align = ui::TextAlign::Left) {
    ui::Label& l = garage_ui::Label(parent, name, text, size, bold, box, align);
    l.color = color;
    // The sign of x picks the corner: 44 is measured from the left edge, -44 from the right. Zero
    // counts as left. Text alignment is separate, so right-hand lines must also ask for
    // TextAlign::Right.
    garage_ui::Place(l, at.x < 0 ? ui::AnchorPreset::TopRight : ui::AnchorPreset::TopLeft, at);
    return l;
}

std::string PriceText(const content::CarDescription& car) {
    const std::string n = Loc().FormatN0(car.price);
    // Other currencies get the bare number; the card puts a gem icon beside it.
    return car.currency == content::Currency::Cash ? "$ " + n : n;
}

// A row of the card: its title on the left, its figure on the right.
void StatRow(Transform& card, const std::string& name, const Text& title, const std::string& value, float y,
             ui::Color color) {
    Line(card, name + "Title", title, style::kFontBody, false, {44.0f, y}, {330.0f, 64.0f},
         style::kTextSecondary);
    ui::Label& v = Line(card, name, {"", value}, style::kFontTitle, true, {-44.0f, y}, {360.0f, 64.0f}, color,
                        ui::TextAlign::Right);
    // The figure is already formatted and has no text key, so it is set directly.
    v.SetText(value);
}

// A null car still gives a stage: a disc sized for a 4.3 m car, with no model on it and
// overlay.car left at its defaults.
void BuildStage(PromoOverlay& overlay, const content::CarDescription* car) {
    const int layer = PromoLayer();
    GameObject& stage = GameObject::Create("PromoStage", &overlay.transform());
    stage.transform().SetPosition(kStagePosition);

    GameObject& cameraObject = GameObject::Create("PromoCamera", &stage.transform());
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.cullingMask = RenderLayers::MaskOf(layer);
    camera.depth = 100.0f;
    camera.clearFlags = CameraClear::SolidColor;
    camera.backgroundColor = kPromoBackground;
    camera.fieldOfViewDeg = kFieldOfViewDeg;
    camera.nearClipM = 0.2f;
    camera.farClipM = 80.0f;
    // No position is set here; FrameCar places the camera from the car's size and the screen's
    // shape.
    overlay.camera = camera;

    GameObject& turntable = GameObject::Create("Turntable", &stage.transform());
    overlay.turntable = turntable;
    const float length = car ? car->dimensions.lengthM : 4.3f;
    GameObject& disc = GameObject::Create("Disc", &turntable.transform());
    disc.transform().SetLocalPosition({0.0f, -0.03f, 0.0f});
    disc.AddComponent<MeshRenderer>(BuildCylinder(length * 0.62f, 0.06f, 48),
                                    Plain("PromoDisc", {0.08f, 0.1f, 0.14f, 1.0f}, 0.85f));
    // Wider than the disc by 0.08 and set 0.02 lower, so it shows as a glowing rim around it. For
    // a 4.3 m car the two sizes are about 2.67 and 2.75.
    GameObject& ring = GameObject::Create("Ring", &turntable.transform());
    ring.transform().SetLocalPosition({0.0f, -0.05f, 0.0f});
    auto glow = Material::Create(ShaderKind::Unlit, "PromoRing");
    glow->SetColor("_Color", {0.0f, 0.8f, 0.85f, 1.0f});
    glow->receiveFog = false;
    ring.AddComponent<MeshRenderer>(BuildCylinder(length * 0.62f + 0.08f, 0.04f, 48), glow);
    if (car) {
        GameObject& model = GameObject::Create("PromoCar", &turntable.transform());
        content::BuildCarModel(*car, model);
        // FrameCar works from this copy, so framing does not depend on the description staying
        // alive.
        overlay.car = car->dimensions;
    }
    // Has to come last: the camera draws just this layer, and the car's parts must already exist
    // to receive it.
    stage.SetLayerRecursively(layer);
}

}  // namespace

// Replaces the first "{0}" alone and returns text without one unchanged: "Close in {0} s" with 5
// becomes "Close in 5 s".
std::string FillCount(std::string text, int value) {
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
    return text;
}

// LateUpdate runs before this returns, so the sdk must already be able to answer SecondsLeft,
// CanCloseNow and settings when it calls. A null car gives a general card without price or stats.
GameObject& BuildPromoOverlay(DesktopAdSdk& sdk, bool rewarded, const content::CarDescription* car) {
    GameObject& root = GameObject::Create(rewarded ? "DesktopRewardedAd" : "DesktopInterstitialAd");
    DontDestroyOnLoad(root);
    PromoOverlay& overlay = root.AddComponent<PromoOverlay>();
    overlay.sdk = &sdk;
    overlay.rewarded = rewarded;
    BuildStage(overlay, car);

    ui::Canvas& canvas = ui::CreateCanvas("AdvertCanvas", kPromoCanvasOrder, &root.transform());
    overlay.canvas = canvas;
    // The whole screen is the promotion: every tap lands on it (or on its close control) and none on the
    // game.
    ui::Button& promotion = ui::CreateButton(canvas.transform(), "Promotion", "", {100.0f, 100.0f});
    ui::RectOf(promotion).SetAnchorPreset(ui::AnchorPreset::StretchAll).Stretch();
    promotion.punchOnPress = false;
    promotion.playClickSound = false;
    if (auto* img = promotion.gameObject().GetComponent<ui::Image>()) {
        // Zero alpha lets the 3D stage show through while the image stays enabled to take taps.
        img->color = {0.0f, 0.0f, 0.0f, 0.0f};
        img->shadow = false;
        img->outlineThickness = 0.0f;
    }
    if (Transform* t = promotion.transform().Find("Text")) t->gameObject().SetActive(false);
    // The listener holds a Ref and checks both the overlay and its sdk, since either may be gone
    // when a tap arrives. The other two buttons do the same.
    promotion.onClick.AddListener([ref = Ref<PromoOverlay>(overlay)] {
        if (PromoOverlay* o = ref.get(); o && o->sdk) o->sdk->OnPromotionTapped();
    });

    ui::RectTransform& safe = ui::CreateSafeArea(canvas);
    ui::Image& card = garage_ui::Panel(safe.transform(), "Card", {800.0f, 900.0f});
    garage_ui::Place(card, ui::AnchorPreset::Left, {0.0f, 0.0f});
    Transform& c = card.transform();
    Line(c, "Sponsored", {"deskAdSponsored", "Sponsored"}, style::kFontSmall, true, {44.0f, -40.0f},
         {500.0f, 44.0f}, style::kAccent);
    ui::Label& name = Line(c, "CarName", {"", "Tarvano"}, style::kFontLarge, true, {44.0f, -96.0f},
                           {712.0f, 90.0f}, style::kText);
    // The hash ties the slogan to the car's name, so the same car keeps its slogan within a run. A
    // hash of 7 gives 7 % 3 = 1, the second entry; no car gives the first.
    const Slogan& slogan = kSlogans[car ? std::hash<std::string>{}(car->name) % std::size(kSlogans) : 0];
    Line(c, "Slogan", {slogan.key, slogan.fallback}, style::kFontBody, false, {44.0f, -196.0f},
         {712.0f, 110.0f}, style::kTextSecondary);
    if (car) {
        name.SetText(car->displayName);
        const bool cash = car->currency == content::Currency::Cash;
        StatRow(c, "Price", {"deskAdPrice", "Price"}, PriceText(*car), -350.0f,
                cash ? style::kCash : style::kDiamond);
        if (!cash) {
            GarageIcon& gem = garage_ui::Icon(c, "PriceGem", IconShape::Gem, 44.0f, style::kDiamond);
            // The offset is fixed at 294 from the card's right edge and does not follow the length
            // of the price.
            garage_ui::Place(gem, ui::AnchorPreset::TopRight, {-44.0f - 250.0f, -360.0f});
        }
        // maxspeed is shown without conversion, so it has to be in km/h already; 212.6 reads as
        // 213.
        StatRow(c, "TopSpeed", {"deskAdTopSpeed", "Top speed"},
                std::to_string(static_cast<int>(std::lround(car->tuning.maxspeed))) + " km/h", -450.0f,
                style::kText);
        StatRow(c, "Handling", {"deskAdHandling", "Handling"},
                std::to_string(static_cast<int>(std::lround(car->scores.handling))) + " / 100", -550.0f,
                style::kText);
    }
    ui::Button& learn = garage_ui::IconButton(
        c, "SeeShowroom", IconShape::Play, {"deskAdLearnMore", "See it in the showroom"}, {712.0f, 110.0f});
    garage_ui::Place(learn, ui::AnchorPreset::Bottom, {0.0f, 44.0f});
    learn.onClick.AddListener([ref = Ref<PromoOverlay>(overlay)] {
        if (PromoOverlay* o = ref.get(); o && o->sdk) o->sdk->OnPromotionTapped();
    });

    ui::Image& pill = garage_ui::Panel(safe.transform(), "Countdown", {460.0f, 96.0f});
    // Moved 130 units in from the corner, which the close control takes.
    garage_ui::Place(pill, ui::AnchorPreset::TopRight, {-130.0f, 0.0f});
    overlay.countdownPanel = pill.gameObject();
    ui::Label& count = garage_ui::Label(pill.transform(), "CountdownText", {"", ""}, style::kFontBody, true,
                                        {420.0f, 80.0f});
    overlay.countdown = count;

    ui::Button& close = garage_ui::IconButton(safe.transform(), "CloseButton", IconShape::Close, {"", ""},
                                              {style::kTouchTarget + 6.0f, style::kTouchTarget + 6.0f});
    garage_ui::Place(close, ui::AnchorPreset::TopRight, {0.0f, 0.0f});
    close.onClick.AddListener([ref = Ref<PromoOverlay>(overlay)] {
        if (PromoOverlay* o = ref.get(); o && o->sdk) o->sdk->OnCloseTapped();
    });
    // Starts hidden; LateUpdate shows it once the sdk allows closing.
    close.gameObject().SetActive(false);
    overlay.closeButton = close.gameObject();

    ui::Label& note =
        Line(safe.transform(), "Note", {"deskAdWatchToEnd", "Watch to the end to earn your reward"},
             style::kFontSmall, false, {-0.0f - 1.0f, -120.0f}, {720.0f, 48.0f}, style::kTextSecondary,
             ui::TextAlign::Right);
    note.gameObject().SetActive(rewarded);
    overlay.note = note;

    ui::Image& bar = ui::CreateImage(canvas.transform(), "Progress", style::kAccent, {100.0f, 10.0f});
    ui::RectOf(bar).SetAnchorPreset(ui::AnchorPreset::StretchBottom).SetSize({0.0f, 10.0f});
    bar.filled = true;
    bar.fillMethod = ui::FillMethod::Horizontal;
    bar.fillAmount = 0.0f;
    // Lets taps on the bar through to the promotion behind it.
    bar.raycastTarget = false;
    overlay.progress = bar;

    overlay.HideGameScreens();
    // Fills in the countdown, which was created empty, and places the camera, so the first drawn
    // frame is already complete.
    overlay.LateUpdate();
    return root;
}

void PromoOverlay::HideGameScreens() {
    ui::Canvas* own = canvas.get();
    for (GameObject* g : Engine::Current().RootObjects()) {
        ui::Canvas* other = g->GetComponent<ui::Canvas>();
        // Looks at canvases sitting directly on root objects. Skipping disabled ones keeps screens
        // the game itself had switched off from being turned on later, and keeps repeated calls
        // from listing a canvas twice while it stays hidden. The banner's order of 950 is below
        // 1000, so it is hidden as well.
        if (!other || other == own || !other->enabled() || other->sortOrder >= kPromoCanvasOrder) continue;
        other->SetEnabled(false);
        hidden_.push_back(*other);
    }
}

void PromoOverlay::Update() {
    // Unscaled time keeps the advert running while the game is paused or slowed.
    const double dt = Engine::Current().time().unscaledDeltaTime;
    spin_ += dt * kSpinDegreesPerSecond;
    if (sdk) sdk->Advance(dt);  // may close the advert, which destroys this object at the end of the frame
}

void PromoOverlay::LateUpdate() {
    // Once the sdk pointer is cleared the overlay keeps its last state.
    if (!sdk) return;
    // A scene loaded under the promotion brings its own screens.
    HideGameScreens();
    FrameCar();
    const double left = sdk->SecondsLeft();
    const bool closable = sdk->CanCloseNow();
    // Rounds up so that 4.2 s reads as 5, while the tiny subtraction keeps a value a hair above 5
    // from reading as 6. Zero still gives 0.
    const int seconds = static_cast<int>(std::ceil(left - 1e-6));
    if (ui::Label* l = countdown.get()) {
        l->SetText(rewarded ? FillCount(GarageText("deskAdRewardIn", "Reward in {0} s"), seconds)
                            : FillCount(GarageText("deskAdCloseIn", "Close in {0} s"), seconds));
    }
    // A rewarded advert keeps its countdown even when it can be closed, because the reward is
    // still being counted down; otherwise the pill gives way to the close control.
    if (GameObject* p = countdownPanel.get()) p->SetActive(rewarded || !closable);
    if (GameObject* b = closeButton.get()) b->SetActive(closable);
    // Nothing sets the first wording back, so the warning stays for the rest of the overlay's
    // life.
    if (ui::Label* n = note.get(); n && rewarded && closable) {
        n->SetText(GarageText("deskAdNoReward", "Closing now earns no reward"));
        n->color = style::kWarning;
    }
    if (ui::Image* bar = progress.get()) {
        const double length = rewarded ? sdk->settings().rewardedSeconds : sdk->settings().closeAfterSeconds;
        // With 3 s left of 12 the bar is at 0.75. A length of zero or less gives a full bar
        // instead of a division by zero.
        bar->fillAmount = length > 0.0 ? static_cast<float>(std::clamp(1.0 - left / length, 0.0, 1.0)) : 1.0f;
    }
}

void PromoOverlay::FrameCar() {
    Camera* cam = camera.get();
    GameObject* table = turntable.get();
    if (!cam || !table) return;
    // Starts 35 degrees round, so the car is first seen at an angle; the remainder keeps the angle
    // below 360 however long the advert runs.
    table->transform().SetLocalEulerAngles({0.0f, static_cast<float>(std::fmod(spin_ + 35.0, 360.0)), 0.0f});
    const glm::ivec2 px = Renderer::Get().drawableSize();
    // A height of zero is raised to 1 to avoid dividing by it.
    const float aspect = static_cast<float>(px.x) / static_cast<float>(std::max(px.y, 1));
    const float tanHalf = std::tan(glm::radians(kFieldOfViewDeg) * 0.5f);
    // The card takes the left ~45 % of the screen: the car stands in the rest, centred there.
    const float span = car.lengthM * 1.3f;
    const float visibleWidth = span / 0.5f;
    // Takes the larger of two distances: one where 1.3 car lengths fill half the screen's width,
    // one that leaves room for the height. A car 4.5 m long and 1.4 m high at 16:9 needs about
    // 12.3 for width and 13.6 for height, so height decides; at 4:3 the width needs about 16.4 and
    // wins.
    const float distance = std::max(visibleWidth * 0.5f / (tanHalf * aspect), car.heightM * 2.6f / tanHalf);
    // This is 22 % of the width visible at that distance. Moving the camera left by it puts the
    // car at about 50 + 22 = 72 % across, the middle of the space beside the card.
    const float shift = 0.22f * 2.0f * distance * tanHalf * aspect;
    const glm::vec3 stage = kStagePosition;
    // Camera and target share the same sideways shift, so the view stays straight ahead and the
    // car sits off centre; aiming at the car would centre it again. The camera's extra height of
    // 0.28 of the distance makes it look down by about 16 degrees.
    const glm::vec3 target = stage + glm::vec3(-shift, car.heightM * 0.55f, 0.0f);
    cam->transform().SetPosition(stage +
                                 glm::vec3(-shift, car.heightM * 0.55f + distance * 0.28f, -distance));
    cam->transform().LookAt(target);
}

void PromoOverlay::RestoreGameScreens() {
    for (const Ref<ui::Canvas>& r : hidden_) {
        // A canvas destroyed along with its scene leaves an empty reference, which is skipped.
        if (ui::Canvas* c = r.get()) c->SetEnabled(true);
    }
    // Clearing makes a second call do nothing, so OnDestroy can follow an earlier restore. A
    // LateUpdate that still runs with sdk set hides the screens again, and OnDestroy then gives
    // them back.
    hidden_.clear();
}

void PromoOverlay::OnDestroy() {
    // The game's screens come back before the sdk hears that the overlay is gone, whatever caused
    // the destruction.
    RestoreGameScreens();
    if (sdk) sdk->OnOverlayGone();
}

// The banner has no component of its own and is kept across scene loads, so it stays until the
// returned object is destroyed. Whatever onTap captures must stay valid that long.
GameObject& BuildPromoBanner(const content::CarDescription* car, std::function<void()> onTap) {
    ui::Canvas& canvas = ui::CreateCanvas("DesktopBanner", kBannerCanvasOrder);
    DontDestroyOnLoad(canvas.gameObject());
    // The standard 320 x 50 banner at three canvas units a point.
    ui::Button& banner = ui::CreateButton(canvas.transform(), "Banner", "", {960.0f, 150.0f});
    garage_ui::Place(banner, ui::AnchorPreset::Bottom, {0.0f, 0.0f});
    banner.punchOnPress = false;
    if (auto* img = banner.gameObject().GetComponent<ui::Image>()) {
        style::ApplyPanelStyle(*img);
        img->cornerRadius = 0.0f;
    }
    if (Transform* t = banner.transform().Find("Text")) t->gameObject().SetActive(false);
    banner.onClick.AddListener(std::move(onTap));
    Transform& b = banner.transform();
    Line(b, "Sponsored", {"deskAdSponsored", "Sponsored"}, style::kFontSmall, true, {32.0f, -14.0f},
         {400.0f, 40.0f}, style::kAccent);
    ui::Label& name = Line(b, "CarName", {"", "Tarvano"}, style::kFontTitle, true, {32.0f, -58.0f},
                           {520.0f, 70.0f}, style::kText);
    // Without a car the general name set above remains.
    if (car) name.SetText(car->displayName);
    Line(b, "LearnMore", {"deskAdLearnMore", "See it in the showroom"}, style::kFontSmall, false,
         {-32.0f, -56.0f}, {380.0f, 70.0f}, style::kCash, ui::TextAlign::Right);
    return canvas.gameObject();
}

}  // namespace tv
