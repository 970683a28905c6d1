// The garage's upgrade, bank, customize and mode screens and its two pop-ups.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/SavedKeys.h"
#include "garage/CarUpgrade.h"
#include "garage/GarageSetup.h"
#include "garage/GarageUiKit.h"
#include "garage/ScreenManager.h"
#include "garage/ShopManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/localization/Localization.h"
#include "platform/ui/LayoutGroup.h"

namespace tv::garage_ui {
namespace {

using ui::AnchorPreset;
namespace style = ui::style;

constexpr glm::vec2 kUpgradePanelSize{900.0f, 720.0f};
constexpr float kRowHeight = 100.0f;
// Leaves 12 units between rows of 100. Six rows take 6 * 112 - 12 = 660 of the panel's 720.
constexpr float kRowStep = 112.0f;
// A row, left to right: icon, title, level bar and number, buy button (200 wide, at the right).
constexpr float kIconX = 24.0f;
constexpr float kIconSize = 44.0f;
constexpr float kTitleX = kIconX + kIconSize + kIconGap;
constexpr float kTitleWidth = 250.0f;
// Measured from the row's left edge: 24 + 44 + 250 + 12 = 330, plus kIconGap. The track then ends
// at 520 plus the gap and the level number at 595 plus the gap, while the buy button begins at 640
// in the 840 wide row. Widening the title or the track eats into that space.
constexpr float kTrackX = kTitleX + kTitleWidth + 12.0f;
constexpr float kTrackWidth = 190.0f;
// Green marks the buttons that buy, violet the ones that show a video.
constexpr ui::Color kBuyFace{0.06f, 0.42f, 0.22f, 0.95f};
constexpr ui::Color kAdFace{0.30f, 0.20f, 0.62f, 0.95f};

// What sets one upgrade row apart from the others. The property string does two jobs: it names the
// row's object and tells its CarUpgrade which upgrade it handles, so two rows must not share one.
struct RowDef {
    const char* property;
    Text title;
    IconShape icon;
};
// Nitro has to stay last, because BuildUpgradeScreen takes the last row as the one whose widgets
// all the rows share. The rows are centred by their count, so a seventh would not fit: (720 - 784
// + 12) / 2 = -26 puts the first row 26 units above the panel's top edge.
const std::array<RowDef, 6> kRows{{
    {keys::upgrade::kEngine, {"Engine", "Engine"}, IconShape::Gear},
    {keys::upgrade::kTires, {"Tires", "Tires"}, IconShape::Drift},
    {keys::upgrade::kTurbo, {"Turbo", "Turbo"}, IconShape::Traffic},
    {keys::upgrade::kTransmission, {"Transmission", "Transmission"}, IconShape::Wrench},
    {keys::upgrade::kSuspension, {"Suspension", "Suspension"}, IconShape::Jump},
    {keys::upgrade::kNos, {"Nitro", "Nitro"}, IconShape::Star},
}};

// ---- customize menus

constexpr glm::vec2 kCustomizePanelSize{640.0f, 720.0f};
constexpr float kCustomizePanelY = -50.0f;
constexpr glm::vec2 kEntrySize{560.0f, 100.0f};
// With five entries the panel's height comes to 120 + 5 * 100 + 4 * 16 + 36 = 720, the same as
// kCustomizePanelSize.y. Changing one of these sizes means checking that sum again.
constexpr float kEntryTop = 120.0f;  // under the title
constexpr float kEntryGap = 16.0f;
constexpr float kEntryBottom = 36.0f;
constexpr float kEntryIconSize = 56.0f;

// Picks the picture of one customize entry. CustomizeIcon::Draw has no default case, so a value
// added here without a case there draws nothing.
enum class CustomizeGlyph : std::uint8_t {
    Rim,
    Spray,
    Decal,
    Window,
    Spring,
    Drop,
    ProCamouflage,
    RimCamouflage,
    Caliper,
    RimColor,
    Plate,
    Sticker,
    Hologram,
    Camouflage,
};

// The customize entries' pictures, drawn as the garage's icons are: shapes on a -1..1 square.
class CustomizeIcon : public ui::Graphic {
  public:
    CustomizeGlyph glyph = CustomizeGlyph::Rim;
    // The picture lies on top of its button, so it is kept out of hit testing and leaves the press
    // to the button.
    CustomizeIcon() { raycastTarget = false; }

    // Stores the centre and scale first, because At, Box and the other helpers read them from the
    // members instead of taking them as arguments. A helper called before these two assignments
    // would place its shape by the previous draw's rect.
    void Draw(ui::DrawContext& ctx) override {
        const ui::Rect r = ctx.rect();
        c_ = r.center();
        s_ = 0.5f * std::min(r.size.x, r.size.y);
        const ui::Color col = EffectiveColor();
        // The same colour at 45% of its alpha, for the parts that should stay behind the main
        // shape. It is derived from the effective colour, so both fade together.
        const ui::Color dim = col * ui::Color(1.0f, 1.0f, 1.0f, 0.45f);
        switch (glyph) {
            case CustomizeGlyph::Rim:
                Wheel(ctx, {0.0f, 0.0f}, 1.0f, col);
                break;
            case CustomizeGlyph::Spray:
                ctx.AddRoundedRect(Box({-0.75f, -0.95f}, {0.8f, 1.35f}), 0.18f * s_, col);
                ctx.AddRoundedRect(Box({-0.55f, 0.45f}, {0.4f, 0.25f}), 0.05f * s_, col);
                for (glm::vec2 dot : {glm::vec2(0.35f, 0.6f), glm::vec2(0.65f, 0.85f), glm::vec2(0.7f, 0.4f),
                                      glm::vec2(0.95f, 0.65f)}) {
                    ctx.AddCircle(At(dot), 0.09f * s_, col);
                }
                break;
            case CustomizeGlyph::Decal:
                Poly(ctx,
                     {{-0.85f, -0.85f}, {0.85f, -0.85f}, {0.85f, 0.25f}, {0.25f, 0.85f}, {-0.85f, 0.85f}},
                     col);
                Poly(ctx, {{0.25f, 0.85f}, {0.25f, 0.25f}, {0.85f, 0.25f}}, dim);
                break;
            case CustomizeGlyph::Window:
                Poly(ctx, {{-0.95f, -0.55f}, {0.95f, -0.55f}, {0.95f, 0.2f}, {0.35f, 0.75f}, {-0.55f, 0.75f}},
                     dim);
                Poly(ctx, {{-0.95f, -0.55f}, {-0.15f, -0.55f}, {0.45f, 0.75f}, {-0.55f, 0.75f}}, col);
                break;
            case CustomizeGlyph::Spring:
                Line(ctx, {-0.7f, 0.9f}, {0.7f, 0.9f}, 0.2f, col);
                Line(ctx, {-0.7f, -0.9f}, {0.7f, -0.9f}, 0.2f, col);
                // Each turn goes right and back left while dropping 0.375, and ends where the next
                // begins, so the coil has no breaks. Four turns run from y = 0.75 down to 0.75 - 4
                // * 0.375 = -0.75, between the end plates at 0.9 and -0.9.
                for (int i = 0; i < 4; ++i) {
                    const float y0 = 0.75f - 0.375f * static_cast<float>(i);
                    Line(ctx, {-0.5f, y0}, {0.5f, y0 - 0.19f}, 0.15f, col);
                    Line(ctx, {0.5f, y0 - 0.19f}, {-0.5f, y0 - 0.375f}, 0.15f, col);
                }
                break;
            case CustomizeGlyph::Drop:
                // The triangle's base sits at y = -0.05, where the circle is about 0.545 wide to
                // each side. The base is 0.55 to each side, so the straight edges run into the
                // round part without a visible step.
                ctx.AddCircle(At({0.0f, -0.3f}), 0.6f * s_, col);
                Poly(ctx, {{-0.55f, -0.05f}, {0.0f, 0.95f}, {0.55f, -0.05f}}, col);
                break;
            case CustomizeGlyph::ProCamouflage:
                Poly(ctx,
                     {{0.0f, 0.95f},
                      {0.85f, 0.5f},
                      {0.85f, -0.5f},
                      {0.0f, -0.95f},
                      {-0.85f, -0.5f},
                      {-0.85f, 0.5f}},
                     col);
                // The patches are dark to stand out on the filled hexagon. They borrow only the
                // alpha from col, so they fade with the rest of the icon.
                Blobs(ctx, 0.55f, ui::Color(0.05f, 0.1f, 0.15f, col.a));
                break;
            case CustomizeGlyph::RimCamouflage:
                Wheel(ctx, {0.0f, 0.0f}, 1.0f, col);
                Blobs(ctx, 0.45f, col);
                break;
            case CustomizeGlyph::Caliper:
                Ring(ctx, {0.0f, 0.0f}, 0.78f, 0.2f, dim);
                ctx.AddCircle(c_, 0.2f * s_, dim);
                Poly(ctx, {{0.1f, 0.55f}, {0.5f, 0.95f}, {0.98f, 0.45f}, {0.58f, 0.05f}}, col);
                break;
            case CustomizeGlyph::RimColor:
                // The wheel is shrunk to 0.8 and moved up and to the left, which frees the lower
                // right corner for the paint drop made by the next two shapes.
                Wheel(ctx, {-0.15f, 0.15f}, 0.8f, col);
                ctx.AddCircle(At({0.62f, -0.68f}), 0.3f * s_, col);
                Poly(ctx, {{0.36f, -0.55f}, {0.62f, -0.1f}, {0.88f, -0.55f}}, col);
                break;
            case CustomizeGlyph::Plate:
                ctx.AddRoundedRect(Box({-1.0f, -0.55f}, {2.0f, 1.1f}), 0.18f * s_, col);
                for (float x : {-0.55f, -0.05f, 0.45f}) {
                    ctx.AddRoundedRect(Box({x, -0.25f}, {0.3f, 0.5f}), 0.05f * s_,
                                       ui::Color(0.05f, 0.1f, 0.15f, col.a));
                }
                break;
            case CustomizeGlyph::Sticker: {
                std::array<glm::vec2, 10> p;
                // The same ten-point walk as the garage's star icon, but with radii 0.62 and 0.27,
                // so the tips stay inside the ring of radius 0.88 drawn round it.
                for (int i = 0; i < 10; ++i) {
                    const float a = kHalfPi + static_cast<float>(i) * kPi / 5.0f;
                    const float rad = i % 2 == 0 ? 0.62f : 0.27f;
                    p[static_cast<std::size_t>(i)] = At(glm::vec2(std::cos(a), std::sin(a)) * rad);
                }
                Ring(ctx, {0.0f, 0.0f}, 0.88f, 0.14f, col);
                ctx.AddFan(c_, p, col);
                break;
            }
            case CustomizeGlyph::Hologram:
                Ring(ctx, {0.0f, 0.0f}, 0.88f, 0.1f, dim);
                Ring(ctx, {0.0f, 0.0f}, 0.62f, 0.1f, col * ui::Color(1.0f, 1.0f, 1.0f, 0.7f));
                Poly(ctx, {{0.0f, 0.45f}, {0.4f, -0.3f}, {-0.4f, -0.3f}}, col);
                break;
            case CustomizeGlyph::Camouflage:
                ctx.AddRoundedRect(Box({-0.95f, -0.75f}, {1.9f, 1.5f}), 0.2f * s_, dim);
                Blobs(ctx, 0.6f, col);
                break;
        }
    }

  private:
    static constexpr float kPi = 3.14159265f;
    static constexpr float kHalfPi = kPi / 2.0f;

    // Turns a point of the unit square into rect coordinates. It is right only during Draw, which
    // sets c_ and s_.
    glm::vec2 At(glm::vec2 v) const { return c_ + v * s_; }
    // Takes the corner with the smallest x and y, and a size. The corner is moved and scaled but
    // the size is only scaled; passing the size through At would add the rect's centre to it.
    ui::Rect Box(glm::vec2 min, glm::vec2 size) const { return {At(min), size * s_}; }
    // Fills one convex outline, with the points listed in order round it. The decal's cut corner
    // and the hexagon still qualify; the sticker's star does not and goes through AddFan.
    void Poly(ui::DrawContext& ctx, std::initializer_list<glm::vec2> pts, ui::Color color) const {
        std::vector<glm::vec2> p;
        for (glm::vec2 v : pts) p.push_back(At(v));
        ctx.AddConvex(p, color);
    }
    void Line(ui::DrawContext& ctx, glm::vec2 a, glm::vec2 b, float w, ui::Color color) const {
        ctx.AddLine(At(a), At(b), w * s_, color);
    }
    void Ring(ui::DrawContext& ctx, glm::vec2 at, float radius, float w, ui::Color color) const {
        ctx.AddRing(At(at), radius * s_, w * s_, color);
    }
    // A rim: tyre ring, hub and five spokes.
    void Wheel(ui::DrawContext& ctx, glm::vec2 at, float size, ui::Color color) const {
        Ring(ctx, at, 0.82f * size, 0.18f * size, color);
        ctx.AddCircle(At(at), 0.2f * size * s_, color);
        for (int i = 0; i < 5; ++i) {
            // Spokes stand 72 degrees apart with the first at 90 degrees, so the rim is
            // symmetrical left to right. Every length and width here is multiplied by size, which
            // lets the smaller wheel of the rim color picture keep the same proportions.
            const float a = kHalfPi + static_cast<float>(i) * 2.0f * kPi / 5.0f;
            const glm::vec2 d(std::cos(a), std::sin(a));
            Line(ctx, at + d * 0.2f * size, at + d * 0.72f * size, 0.12f * size, color);
        }
    }
    // Camouflage patches spread over the square.
    void Blobs(ui::DrawContext& ctx, float size, ui::Color color) const {
        // Each triple is a patch's x, y and radius, written for a size of 0.6 and scaled by size /
        // 0.6. With size 0.45 the factor is 0.75, so the first patch moves to about (-0.26, 0.23)
        // and its radius shrinks from 0.32 to 0.24. Position and radius scale together, which
        // keeps the pattern's look.
        for (glm::vec3 b : {glm::vec3(-0.35f, 0.3f, 0.32f), glm::vec3(0.3f, 0.38f, 0.24f),
                            glm::vec3(0.25f, -0.3f, 0.34f), glm::vec3(-0.35f, -0.4f, 0.2f)}) {
            ctx.AddCircle(At(glm::vec2(b.x, b.y) * size / 0.6f), b.z * size / 0.6f * s_, color);
        }
    }

    // Working values of the current draw, not settings: Draw overwrites both each time, so setting
    // them from elsewhere has no lasting effect.
    glm::vec2 c_{0.0f};
    float s_ = 1.0f;
};

// One entry of a customize panel: its picture, the localized caption and, for the entries that open a
// sub-panel, a chevron.
ui::Button& MenuEntry(Transform& panel, const std::string& name, CustomizeGlyph glyph, const Text& caption,
                      bool subMenu, SameFontSize& captions) {
    ui::Button& b = ui::CreateButton(panel, name, GarageText(caption.key, caption.fallback), kEntrySize);
    Transform& t = b.transform();
    ui::RectTransform& iconRect = ui::CreateRect(t, "Icon", {kEntryIconSize, kEntryIconSize});
    CustomizeIcon& icon = iconRect.gameObject().AddComponent<CustomizeIcon>();
    icon.glyph = glyph;
    icon.color = style::kAccent;
    Place(icon, AnchorPreset::Left, {28.0f, 0.0f});
    // Space kept free at the caption's right end. A plain entry keeps 24 units; one with a chevron
    // keeps the same margin plus the chevron's 34 and a gap, so a long caption cannot run beneath
    // it.
    float right = 24.0f;
    if (subMenu) {
        Place(Icon(t, "chevron", IconShape::ChevronRight, 34.0f, style::kText), AnchorPreset::Right,
              {-24.0f, 0.0f});
        right = 24.0f + 34.0f + kIconGap;
    }
    // CreateButton has already made the caption, so it is found by name and restyled in place. Its
    // left inset is the icon's 28 margin plus the icon's 56 plus the gap. If the child or its
    // label is not found, the entry still works as a button but stays out of the panel's
    // SameFontSize list.
    if (Transform* text = t.Find("Text")) {
        if (auto* label = text->gameObject().GetComponent<ui::Label>()) {
            ui::RectOf(*label).Stretch(28.0f + kEntryIconSize + kIconGap, 0.0f, right, 0.0f);
            label->alignment = ui::TextAlign::Left;
            label->fontSize = style::kFontBody;
            Localize(*label, caption.key, caption.fallback);
            captions.labels.push_back(Ref<ui::Label>(*label));
        }
    }
    return b;
}

// Makes the cross in a panel's top right corner, 20 units in from both edges. It attaches no
// action; the caller connects the returned button to its own close method.
ui::Button& CloseButton(Transform& panel, const std::string& name) {
    ui::Button& b = IconButton(panel, name, IconShape::Close, {}, {96.0f, 96.0f});
    Place(b, AnchorPreset::TopRight, {-20.0f, -20.0f});
    return b;
}

// Builds one row from left to right, then adds the CarUpgrade that runs it and hands that
// component its widgets. BuildUpgradeScreen later looks up the children "lvlTrack", "lvlSlider"
// and "PropertyUpGrade" by name. Its null checks mean that a renamed child is silently skipped, so
// change the names in both places.
CarUpgrade& UpgradeRow(Transform& panel, const RowDef& def, float y, SameFontSize& titles) {
    ui::RectTransform& row = ui::CreateRect(panel, def.property, {kUpgradePanelSize.x - 60.0f, kRowHeight});
    Place(row, AnchorPreset::Top, {0.0f, y});
    Transform& r = row.transform();
    ui::Image& face = ui::CreateImage(r, "rowBackground", {1.0f, 1.0f, 1.0f, 0.05f});
    ui::RectOf(face).Stretch();
    face.cornerRadius = 16.0f;
    face.raycastTarget = false;

    Place(Icon(r, "icon", def.icon, kIconSize, style::kAccent), AnchorPreset::Left, {kIconX, 0.0f});
    ui::Label& title =
        Label(r, "titleText", def.title, style::kFontBody, true, {kTitleWidth, 60.0f}, ui::TextAlign::Left);
    Place(title, AnchorPreset::Left, {kTitleX, 0.0f});
    titles.labels.push_back(Ref<ui::Label>(title));

    ui::Image& track = ui::CreateImage(r, "lvlTrack", {1.0f, 1.0f, 1.0f, 0.12f}, {kTrackWidth, 24.0f});
    track.cornerRadius = 12.0f;
    track.raycastTarget = false;
    Place(track, AnchorPreset::Left, {kTrackX, 0.0f});
    // Same size and place as the track, so the part that is not filled shows the track. The
    // starting fill of 0.05 is 9.5 of the 190 units, a short stub at the bar's start.
    ui::Image& bar = ui::CreateImage(r, "lvlSlider", style::kAccent, {kTrackWidth, 24.0f});
    bar.cornerRadius = 12.0f;
    bar.filled = true;
    bar.fillAmount = 0.05f;
    bar.raycastTarget = false;
    Place(bar, AnchorPreset::Left, {kTrackX, 0.0f});
    ui::Label& level = Label(r, "lvlText", {}, style::kFontBody, true, {70.0f, 60.0f});
    Place(level, AnchorPreset::Left, {kTrackX + kTrackWidth + 5.0f, 0.0f});

    ui::Button& buy = IconButton(r, "PropertyUpGrade", IconShape::Banknote, {}, {200.0f, 84.0f}, kBuyFace);
    Place(buy, AnchorPreset::Right, {0.0f, 0.0f});
    // IconButton comes with a picture, but here the price takes the button's face, so the picture
    // is switched off. The label is 180 wide and 10 in from the right, which centres it on the 200
    // wide button. It is a child of the row, not of the button, so hiding the button does not hide
    // the price.
    if (Transform* icon = buy.transform().Find("Icon")) icon->gameObject().SetActive(false);
    ui::Label& price = Label(r, "priceText", {}, style::kFontSmall, true, {180.0f, 60.0f});
    Place(price, AnchorPreset::Right, {-10.0f, 0.0f});

    ui::Image& burst = ui::CreateImage(r, "levelUpParticle", {0.0f, 1.0f, 1.0f, 0.35f},
                                       {kUpgradePanelSize.x - 60.0f, kRowHeight});
    // Stretch makes the flash follow the row, and the negative insets let it reach 6 units past
    // each edge. That is half of the 12 unit gap between rows, so it stops short of the
    // neighbouring row.
    ui::RectOf(burst).Stretch(-6.0f, -6.0f, -6.0f, -6.0f);
    burst.cornerRadius = 20.0f;
    burst.raycastTarget = false;
    burst.gameObject().SetActive(false);

    // The wiring comes last because it needs the widgets above. Four more references, lockedTxt,
    // nosPriceTxt, nitroUpgrdButton and lvlSliderObj, stay empty here: they point into the nitro
    // row, which is built after the others, so BuildUpgradeScreen fills them in afterwards.
    CarUpgrade& upgrade = row.gameObject().AddComponent<CarUpgrade>();
    AudioSource& audio = row.gameObject().AddComponent<AudioSource>();
    audio.playOnAwake = false;
    audio.SetOutputGroup("Sound");
    upgrade.upGradePropertyName = def.property;
    upgrade.lvlSlider = Ref<ui::Image>(bar);
    upgrade.lvlText = Ref<ui::Label>(level);
    upgrade.priceText = Ref<ui::Label>(price);
    upgrade.upGradeClip = SoundLibrary::Get().Clip("upgrade");
    upgrade.levelUpParticle = Ref<GameObject>(burst.gameObject());
    OnClick(buy, upgrade, &CarUpgrade::PropertyUpGrade);
    return upgrade;
}

}  // namespace

// Builds the rows in one pass and links them to the nitro row in a second. It needs no
// ScreenManager, since each buy button calls the CarUpgrade on its own row. Only the menu's root
// goes into refs, for switching the whole screen on and off.
void BuildUpgradeScreen(ui::RectTransform& safe, ScreenManagerRefs& refs) {
    ui::RectTransform& menu = ui::CreateRect(safe.transform(), "upGradeMenu");
    menu.Stretch();
    refs.upGradeMenu = Ref<GameObject>(menu.gameObject());
    ui::Image& panel = Panel(menu.transform(), "upgradePanel", kUpgradePanelSize);
    Place(panel, AnchorPreset::Right, {0.0f, -50.0f});
    // A height scale of zero leaves the panel flat, so activating the menu is not enough to show
    // it: the scale has to be brought up to 1 as well.
    panel.transform().SetLocalScale({1.0f, 0.0f, 1.0f});

    std::vector<CarUpgrade*> rows;
    SameFontSize& titles = panel.gameObject().AddComponent<SameFontSize>();
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        // Centres the block of rows: (720 - 6 * 112 + 12) / 2 = 30. The 12 is added back because
        // the last row has no gap after it. The rows start at 30, 142 and so on to 590, and the
        // last ends at 690, 30 above the panel's lower edge. The value is negated below because
        // offsets from a top anchor go down as negative y.
        const float top =
            (kUpgradePanelSize.y - kRowStep * static_cast<float>(kRows.size()) + (kRowStep - kRowHeight)) *
            0.5f;
        rows.push_back(
            &UpgradeRow(panel.transform(), kRows[i], -(top + kRowStep * static_cast<float>(i)), titles));
    }
    // Every row shares the nitro row's button, lock notice, bar and price label.
    CarUpgrade& nos = *rows.back();
    Transform& nosRow = nos.transform();
    // The notice starts at the track's x and is 260 wide, so it covers the place of the nitro bar
    // and track. Both are switched off below so that they do not show through the text.
    ui::Label& lockedTxt = Label(nosRow, "lockedTxt", {}, 22.0f, true, {260.0f, 96.0f});
    lockedTxt.bestFit = false;
    lockedTxt.color = style::kWarning;
    Place(lockedTxt, AnchorPreset::Left, {kTrackX, 0.0f});
    Transform* nosBar = nosRow.Find("lvlSlider");
    Transform* nosButton = nosRow.Find("PropertyUpGrade");
    if (nosBar) nosBar->gameObject().SetActive(false);
    if (Transform* track = nosRow.Find("lvlTrack")) track->gameObject().SetActive(false);
    // The nitro row is in this list too and receives references to its own widgets. The line after
    // the loop depends on that: it reads nos.nitroUpgrdButton, which is empty until the loop has
    // run.
    for (CarUpgrade* row : rows) {
        row->lockedTxt = Ref<ui::Label>(lockedTxt);
        row->nosPriceTxt = nos.priceText;
        if (nosButton)
            row->nitroUpgrdButton = Ref<ui::Button>(nosButton->gameObject().GetComponent<ui::Button>());
        if (nosBar) row->lvlSliderObj = Ref<GameObject>(nosBar->gameObject());
    }
    // The scene data's starting state: nitro locked until a row finds it unlocked.
    if (ui::Button* b = nos.nitroUpgrdButton.get()) b->SetInteractable(false);
    menu.gameObject().SetActive(false);
}

// Shows the two balances and, below them, two cards that offer a reward for a video. The balance
// counters are handed to the shop, while the buttons call the ScreenManager.
void BuildBankScreen(ui::RectTransform& safe, ScreenManager& screens, ScreenManagerRefs& refs,
                     ShopManager& shop) {
    ui::RectTransform& bank = ui::CreateRect(safe.transform(), "bankScreen");
    bank.Stretch();
    refs.bankScreen = Ref<GameObject>(bank.gameObject());
    ui::Image& panel = Panel(bank.transform(), "bankPanel", {1400.0f, 820.0f});
    Transform& p = panel.transform();
    Place(Label(p, "bankTitle", {"Bank", "Bank"}, style::kFontLarge, true, {700.0f, 90.0f},
                ui::TextAlign::Left),
          AnchorPreset::TopLeft, {60.0f, -40.0f});
    OnClick(CloseButton(p, "BankScreenClose"), screens, &ScreenManager::BankScreenClose);

    // Builds one balance box and returns its counter, so that the caller can store it in the right
    // shop field. The boxes are 420 wide and centred 240 to either side, which leaves 60 units
    // between them.
    auto counter = [&](const std::string& name, IconShape icon, ui::Color color,
                       float x) -> ui::NumberCounter& {
        ui::Image& box = ui::CreateImage(p, name + "Box", style::kButton, {420.0f, 96.0f});
        style::ApplyButtonStyle(box);
        Place(box, AnchorPreset::Top, {x, -170.0f});
        Place(Icon(box.transform(), "Icon", icon, 56.0f, color), AnchorPreset::Left, {52.0f, 0.0f});
        ui::NumberCounter& c =
            ui::CreateNumberCounter(box.transform(), name, style::kFontTitle, {300.0f, 70.0f});
        // Loc() is called inside the lambda, so every number is formatted with the localization in
        // force at that moment, not the one present when the screen was built.
        c.formatter = [](long long v) { return Loc().FormatN0(v); };
        if (auto* l = c.gameObject().GetComponent<ui::Label>()) {
            l->bold = true;
            l->alignment = ui::TextAlign::Right;
        }
        Place(c, AnchorPreset::Right, {-26.0f, 0.0f});
        return c;
    };
    shop.shopCashCounter =
        Ref<ui::NumberCounter>(counter("shopCashCounter", IconShape::Banknote, style::kCash, -240.0f));
    shop.shopDiaCounter =
        Ref<ui::NumberCounter>(counter("shopDiamondCounter", IconShape::Gem, style::kDiamond, 240.0f));

    // Builds one reward card and returns its watch button, leaving the action to the caller. The
    // first string names the card, the second the button. At 560 wide and 300 off centre, the two
    // cards are 40 units apart.
    auto offer = [&](const std::string& name, const std::string& button, IconShape icon, ui::Color color,
                     const std::string& amount, float x) -> ui::Button& {
        ui::Image& card = ui::CreateImage(p, name, {1.0f, 1.0f, 1.0f, 0.05f}, {560.0f, 420.0f});
        card.cornerRadius = style::kPanelRadius;
        Place(card, AnchorPreset::Bottom, {x, 50.0f});
        Transform& c = card.transform();
        Place(Icon(c, "Icon", icon, 120.0f, color), AnchorPreset::Top, {0.0f, -40.0f});
        ui::Label& value = Label(c, "amountText", {}, style::kFontLarge, true, {480.0f, 90.0f});
        // The amount arrives as finished text and is set once, while the balances above are
        // formatted by their counters. It comes from the ScreenManager constants, so the number is
        // not repeated here.
        value.SetText(amount);
        value.color = color;
        Place(value, AnchorPreset::Center, {0.0f, -10.0f});
        ui::Button& watch =
            IconButton(c, button, IconShape::Video, {"WatchVideo", "Watch video"}, {440.0f, 110.0f}, kAdFace);
        Place(watch, AnchorPreset::Bottom, {0.0f, 30.0f});
        return watch;
    };
    OnClick(offer("cashOffer", "ShopCashVideoAdsShow", IconShape::Banknote, style::kCash,
                  "+" + Loc().FormatN0(ScreenManager::kCashAdsAmount), -300.0f),
            screens, &ScreenManager::ShopCashVideoAdsShow);
    OnClick(offer("diamondOffer", "MainMenuDiamondAdsShow", IconShape::Gem, style::kDiamond,
                  "+" + Loc().FormatN0(ScreenManager::kDiamondAdsAmount), 300.0f),
            screens, &ScreenManager::MainMenuDiamondAdsShow);
    bank.gameObject().SetActive(false);
}

// Builds three panels from one table: the main list and the paint and decals lists that it opens.
// Adding an entry means adding a table row; the loop makes the button, joins its caption to the
// panel's font group and connects the click.
void BuildCustomizeScreen(ui::RectTransform& safe, ScreenManager& screens, ScreenManagerRefs& refs) {
    ui::RectTransform& menu = ui::CreateRect(safe.transform(), "customizeMenu");
    menu.Stretch();
    refs.customizeMenu = Ref<GameObject>(menu.gameObject());
    Transform& m = menu.transform();

    // Children 0, 1 and 2 are the three panels, in that order; the screen flow tweens them by index.
    using Op = void (ScreenManager::*)();
    // One button of a panel as plain data. The member function pointer lets a single loop connect
    // every entry, whichever ScreenManager method it calls. subMenu adds the chevron and is left
    // out for entries that open no further list.
    struct Entry {
        const char* name;
        CustomizeGlyph glyph;
        Text caption;
        Op op;
        bool subMenu = false;
    };
    struct PanelDef {
        const char* name;
        Text title;
        std::vector<Entry> entries;
    };
    const std::array<PanelDef, 3> panels{{
        {"customizeMainPanel",
         {"CustomizeMainTitle", "Customize"},
         {{"OpenCustomizeRimsEdit",
           CustomizeGlyph::Rim,
           {"CustomizeRims", "Rims"},
           &ScreenManager::OpenCustomizeRimsEdit},
          {"OpenPaintMenu",
           CustomizeGlyph::Spray,
           {"CustomizePaint", "Paint"},
           &ScreenManager::OpenPaintMenu,
           true},
          {"OpenDecalsMenu",
           CustomizeGlyph::Decal,
           {"CustomizeDecals", "Decals"},
           &ScreenManager::OpenDecalsMenu,
           true},
          {"OpenCustomizeGlassTintEdit",
           CustomizeGlyph::Window,
           {"CustomizeWindowTint", "Window tint"},
           &ScreenManager::OpenCustomizeGlassTintEdit},
          {"OpenCustomizeSuspansionEdit",
           CustomizeGlyph::Spring,
           {"CustomizeSuspension", "Suspension"},
           &ScreenManager::OpenCustomizeSuspansionEdit}}},
        {"customizePaintPanel",
         {"CustomizePaintTitle", "Paint"},
         {{"OpenCarPaint",
           CustomizeGlyph::Drop,
           {"CustomizeBodyPaint", "Body paint"},
           &ScreenManager::OpenCarPaint},
          {"OpenCarProCamouflagePaint",
           CustomizeGlyph::ProCamouflage,
           {"CustomizeProCamouflage", "Pro camouflage"},
           &ScreenManager::OpenCarProCamouflagePaint},
          {"OpenCarProWheelPaint",
           CustomizeGlyph::RimCamouflage,
           {"CustomizeRimCamouflage", "Rim camouflage"},
           &ScreenManager::OpenCarProWheelPaint},
          {"CaliperMenuButton",
           CustomizeGlyph::Caliper,
           {"CustomizeCaliperColor", "Caliper color"},
           &ScreenManager::OpenCarCaliperPaint},
          {"OpenCarWheelColorPaint",
           CustomizeGlyph::RimColor,
           {"CustomizeRimColor", "Rim color"},
           &ScreenManager::OpenCarWheelColorPaint}}},
        {"customizeDecalsPanel",
         {"CustomizeDecalsTitle", "Decals"},
         {{"OpenCarNumberPlateEdit",
           CustomizeGlyph::Plate,
           {"CustomizeNumberPlate", "Number plate"},
           &ScreenManager::OpenCarNumberPlateEdit},
          {"OpenCarStickerPaint",
           CustomizeGlyph::Sticker,
           {"CustomizeSticker", "Sticker"},
           &ScreenManager::OpenCarStickerPaint},
          {"OpenCarHologramPaint",
           CustomizeGlyph::Hologram,
           {"CustomizeHologram", "Hologram"},
           &ScreenManager::OpenCarHologramPaint},
          {"OpenCarCamouflagePaint",
           CustomizeGlyph::Camouflage,
           {"CustomizeCamouflage", "Camouflage"},
           &ScreenManager::OpenCarCamouflagePaint}}},
    }};
    for (const PanelDef& def : panels) {
        ui::Image& panel = Panel(m, def.name, kCustomizePanelSize);
        Place(panel, AnchorPreset::Right, {0.0f, kCustomizePanelY});
        // All three panels start flat and in the same place, so the flow can open one and fold
        // another without moving them.
        panel.transform().SetLocalScale({1.0f, 0.0f, 1.0f});
        Transform& p = panel.transform();
        // The entries stack under the title and the panel fits them: a hidden entry (the caliper's,
        // on a rim without one) leaves no gap.
        ui::VerticalLayoutGroup& stack = panel.gameObject().AddComponent<ui::VerticalLayoutGroup>();
        // The top padding keeps the title's strip free. Four entries need 120 + 4 * 100 + 3 * 16 +
        // 36 = 604, so the decals panel is shorter than the 720 of the two with five entries, and
        // the paint panel shrinks to the same 604 when the caliper entry is hidden.
        stack.padding = {0.0f, 0.0f, kEntryTop, kEntryBottom};
        stack.spacing = kEntryGap;
        stack.childAlignment = ui::Alignment::Top;
        stack.fitContent = true;
        ui::Label& title = Label(p, "titleText", def.title, style::kFontTitle, true,
                                 {kCustomizePanelSize.x - 80.0f, 70.0f}, ui::TextAlign::Left);
        Place(title, AnchorPreset::Top, {0.0f, -30.0f});
        // The title is placed by hand inside the top padding. Without this flag the stack would
        // treat it as its first entry and push the buttons down.
        title.gameObject().AddComponent<ui::LayoutElement>().ignoreLayout = true;
        SameFontSize& captions = panel.gameObject().AddComponent<SameFontSize>();
        for (const Entry& e : def.entries) {
            ui::Button& b = MenuEntry(p, e.name, e.glyph, e.caption, e.subMenu, captions);
            OnClick(b, screens, e.op);
            // Compared as std::string because == on two char pointers would compare addresses, not
            // text. The stored reference is what allows this one entry to be hidden, so renaming
            // the table row breaks the link.
            if (std::string(e.name) == "CaliperMenuButton")
                refs.CaliperMenuButton = Ref<GameObject>(b.gameObject());
        }
    }
    // Where the panels lie, for the camera to frame the car beside them; never drawn, never hit.
    ui::RectTransform& area = ui::CreateRect(m, "customizePanelArea", kCustomizePanelSize);
    Place(area, AnchorPreset::Right, {0.0f, kCustomizePanelY});
    refs.customizePanelArea = Ref<ui::RectTransform>(area);
    menu.gameObject().SetActive(false);
}

void BuildModeScreen(ui::RectTransform& safe, ScreenManager& screens, ScreenManagerRefs& refs,
                     const std::string& driveScene) {
    ui::RectTransform& mode = ui::CreateRect(safe.transform(), "ModeScreen");
    mode.Stretch(-200.0f, -200.0f, -200.0f, -200.0f);  // the dim reaches past the safe area
    refs.ModeScreen = Ref<GameObject>(mode.gameObject());
    Dim(mode.transform(), "dim", 0.6f);
    ui::Image& content = Panel(mode.transform(), "ModeScreenContent", {1240.0f, 600.0f});
    // Only the content is flattened. The dim is its sibling, so it keeps its full size while the
    // panel opens or closes.
    content.transform().SetLocalScale({1.0f, 0.0f, 1.0f});
    refs.ModeScreenContent = Ref<GameObject>(content.gameObject());
    Transform& c = content.transform();
    Place(Label(c, "modeTitle", {"SelectMode", "Select mode"}, style::kFontLarge, true, {800.0f, 90.0f}),
          AnchorPreset::Top, {0.0f, -40.0f});
    OnClick(CloseButton(c, "CloseModeScreen"), screens, &ScreenManager::CloseModeScreen);

    // Builds one large mode button, with the icon above the caption, and returns it for the caller
    // to connect. Two of them, 520 wide and 290 off centre, leave 60 units between them.
    auto card = [&](const std::string& name, IconShape icon, const Text& caption, float x) -> ui::Button& {
        ui::Button& b =
            ui::CreateButton(c, name, GarageText(caption.key, caption.fallback), {520.0f, 340.0f});
        Place(b, AnchorPreset::Bottom, {x, 50.0f});
        Place(Icon(b.transform(), "Icon", icon, 140.0f, style::kAccent), AnchorPreset::Top, {0.0f, -50.0f});
        if (Transform* t = b.transform().Find("Text")) {
            auto* l = t->gameObject().GetComponent<ui::Label>();
            // Moves the caption from the button's face to a strip along the bottom, from 40 to 120
            // units up. The icon takes 50 to 190 from the top of the 340 high card, so 30 units
            // stay free between them.
            ui::RectOf(*l).SetAnchorPreset(AnchorPreset::StretchBottom).SetPosition({0.0f, 40.0f});
            ui::RectOf(*l).sizeDelta.y = 80.0f;
            l->fontSize = style::kFontTitle;
            Localize(*l, caption.key, caption.fallback, true);
        }
        return b;
    };
    ui::Button& free = card("OpenFreeDriveModeLevel", IconShape::Flag, {"FreeDrive", "Free drive"}, -290.0f);
    ui::Button& traffic =
        card("OpenTrafficDriveModeLevel", IconShape::Traffic, {"TrafficDrive", "Traffic"}, 290.0f);
    // Each mode button carries the scene it launches.
    const std::string scene = driveScene;
    // A lambda is used because the method needs the scene as an argument. It holds its own copy of
    // the string, since the click comes long after driveScene's caller may have dropped it, and a
    // Ref, so a click does nothing once the ScreenManager is gone. Both modes launch the same
    // scene and differ in the method called.
    free.onClick.AddListener([ref = Ref<ScreenManager>(screens), scene] {
        if (ScreenManager* s = ref.get()) s->OpenFreeDriveModeLevel(scene);
    });
    traffic.onClick.AddListener([ref = Ref<ScreenManager>(screens), scene] {
        if (ScreenManager* s = ref.get()) s->OpenTrafficDriveModeLevel(scene);
    });
    mode.gameObject().SetActive(false);
}

// Builds the purchase question and the test drive question on a common frame: a dim over the whole
// screen and a flat panel with the question at its top.
void BuildPopups(ui::RectTransform& safe, ScreenManager& screens, ScreenManagerRefs& refs,
                 ShopManager& shop) {
    auto popup = [&](const std::string& name, const std::string& panelName,
                     const Text& question) -> Transform& {
        ui::RectTransform& root = ui::CreateRect(safe.transform(), name);
        root.Stretch(-200.0f, -200.0f, -200.0f, -200.0f);
        Dim(root.transform(), "dim", 0.55f);
        ui::Image& panel = Panel(root.transform(), panelName, {860.0f, 480.0f});
        panel.transform().SetLocalScale({1.0f, 0.0f, 1.0f});
        ui::Label& q =
            Label(panel.transform(), "questionText", question, style::kFontTitle, true, {760.0f, 130.0f});
        Place(q, AnchorPreset::Top, {0.0f, -40.0f});
        // Hidden at once, so the widgets added afterwards go into a pop-up that is already
        // inactive. The function returns the inner panel, because that is where the widgets
        // belong; callers reach the root, which is what gets switched on and off, through
        // parent().
        root.gameObject().SetActive(false);
        return panel.transform();
    };

    Transform& confirm = popup("confirmationMenu", "confirmPanel", {"BuyQuestion", "Buy this car?"});
    refs.confirmationMenu = Ref<GameObject>(confirm.parent()->gameObject());
    GarageIcon& icon = Icon(confirm, "confirmMoneyImage", IconShape::Banknote, 64.0f, style::kCash);
    Place(icon, AnchorPreset::Center, {-150.0f, 10.0f});
    shop.confirmMoneyImage = Ref<GarageIcon>(icon);
    ui::Label& price =
        Label(confirm, "confirmPriceTxt", {}, style::kFontLarge, true, {320.0f, 90.0f}, ui::TextAlign::Left);
    Place(price, AnchorPreset::Center, {60.0f, 10.0f});
    // The price label and the Yes button go to both the screen references and the shop, so either
    // may change the same widget. Yes gets no action here, unlike No, which is connected below.
    refs.confirmPriceTxt = Ref<ui::Label>(price);
    shop.confirmPriceTxt = Ref<ui::Label>(price);
    ui::Button& yes = IconButton(confirm, "YesConfirmButton", IconShape::Banknote, {"Yes", "Yes"},
                                 {340.0f, 110.0f}, kBuyFace);
    Place(yes, AnchorPreset::Bottom, {190.0f, 40.0f});
    refs.YesConfirmButton = Ref<ui::Button>(yes);
    shop.YesConfirmButton = Ref<ui::Button>(yes);
    // The Yes button's picture follows the currency icon beside the price. The shop has a
    // reference to that icon alone, and changing its shape is enough to change both.
    if (Transform* yesIcon = yes.transform().Find("Icon")) {
        if (auto* g = yesIcon->gameObject().GetComponent<GarageIcon>()) g->shapeFrom = Ref<GarageIcon>(icon);
    }
    ui::Button& no =
        IconButton(confirm, "CloseConfirmation", IconShape::Close, {"No", "No"}, {340.0f, 110.0f});
    Place(no, AnchorPreset::Bottom, {-190.0f, 40.0f});
    OnClick(no, screens, &ScreenManager::CloseConfirmation);

    Transform& test = popup("testConfirmation", "testPanel",
                            {"TestDriveQuestion", "Watch a short video to test drive this car"});
    refs.testConfirmation = Ref<GameObject>(test.parent()->gameObject());
    ui::Button& watch = IconButton(test, "ShowTestDriveAds", IconShape::Video, {"TestDrive", "Test drive"},
                                   {400.0f, 110.0f}, kAdFace);
    Place(watch, AnchorPreset::Bottom, {210.0f, 40.0f});
    // Both buttons of this pop-up call the ScreenManager; the shop has no part in the test drive.
    OnClick(watch, screens, &ScreenManager::ShowTestDriveAds);
    ui::Button& close =
        IconButton(test, "CloseTestConfirmation", IconShape::Close, {"No", "No"}, {340.0f, 110.0f});
    Place(close, AnchorPreset::Bottom, {-210.0f, 40.0f});
    OnClick(close, screens, &ScreenManager::CloseTestConfirmation);
}

}  // namespace tv::garage_ui
