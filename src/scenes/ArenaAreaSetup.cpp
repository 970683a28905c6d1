// The smash and carrier areas of a driving map: each area's object with its start volume, base marker,
// start pose and props, its levels (the arena's fence, items and barrels; the trailer and the finish
// bay with its corner sensors), its HUD panel and its level records.
#include <algorithm>
#include <string>
#include <vector>

#include "content/MissionProps.h"
#include "driving/CarrierGameManager.h"
#include "driving/MissionHud.h"
#include "driving/ParkTrigger.h"
#include "driving/SmashGameManager.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Transform.h"
#include "platform/localization/Localization.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Ui.h"
#include "platform/vehicle/TrailerLink.h"
#include "scenes/MissionAreaSetup.h"
#include "world/ForceObjectDestroy.h"

namespace tv::scenes {
namespace {

namespace st = ui::style;
namespace hud = mission_hud;

constexpr ui::Color kSmashAccent{1.0f, 0.25f, 0.3f, 1.0f};
constexpr ui::Color kCarrierAccent{1.0f, 0.6f, 0.1f, 1.0f};
constexpr float kItemTriggerM = 1.4f;  // a little wider than the item, so a glancing hit counts
constexpr float kBarrelMassKg = 20.0f;
// Half the side of a sensor's square footprint; FinishBay doubles it to 0.3 m.
constexpr float kSensorHalfM = 0.15f;
constexpr float kSensorHeightM = 1.2f;

// A one-shot burst that clears itself away.
class BurstEffect final : public Component {
  public:
    // Counted from Start. The whole object goes at that moment, along with any particle still in
    // flight.
    static constexpr double kLifeSeconds = 1.5;
    void Start() override {
        if (auto* ps = GetComponent<ParticleSystem>()) ps->Emit(40);
        GameObject* self = &gameObject();
        Invoke([self] { Destroy(*self); }, kLifeSeconds);
    }
};

// Builds one burst under the given parent, green for a plus item and red otherwise. The settings
// are in place before BurstEffect is added, because its Start does the emitting.
GameObject& SmashEffect(Transform* parent, bool plus) {
    GameObject& fx = GameObject::Create("smashEffect", parent);
    ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
    ps.settings = ParticleSystem::LevelUpBurst();
    ps.settings.startColor = plus ? ui::Color{0.3f, 1.0f, 0.45f, 1.0f} : ui::Color{1.0f, 0.3f, 0.25f, 1.0f};
    ps.settings.startSizeM = 0.3f;
    ps.settings.startSpeedMps = 6.0f;
    fx.AddComponent<BurstEffect>();
    return fx;
}

// A breakable barrel standing on y = 0 of its object, on the smash props' layer so that one shoved into
// an item smashes it too.
GameObject& Barrel(Transform* parent, const std::string& name) {
    GameObject& g = GameObject::Create(name, parent);
    content::BuildBarrelVisual(g);
    auto& box = g.AddComponent<BoxCollider>();
    box.size = {content::kBarrelRadiusM * 2.0f, content::kBarrelHeightM, content::kBarrelRadiusM * 2.0f};
    // The box is centred on its object by default terms of size, so it is raised by half the
    // barrel's height to put its bottom face on y = 0.
    box.center = {0.0f, content::kBarrelHeightM * 0.5f, 0.0f};
    Rigidbody& rb = g.AddComponent<Rigidbody>();
    rb.mass = kBarrelMassKg;
    // The sparks sit on a child at the barrel's middle, so they can be switched on apart from the
    // barrel itself. At 400 per second for 0.15 s, one run gives about 60 particles.
    GameObject& fx = GameObject::Create("FX", &g.transform());
    fx.transform().SetLocalPosition({0.0f, content::kBarrelHeightM * 0.5f, 0.0f});
    ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
    ps.settings = ParticleSystem::Sparks();
    ps.settings.looping = false;
    ps.settings.durationSeconds = 0.15f;
    ps.settings.emissionRatePerSecond = 400.0f;
    ps.settings.spreadDeg = 180.0f;
    // Kept inactive so that no sparks fly from a barrel that is merely standing there;
    // ForceObjectDestroy holds the reference to it.
    fx.SetActive(false);
    ForceObjectDestroy& breakable = g.AddComponent<ForceObjectDestroy>();
    breakable.FX = Ref<GameObject>(fx);
    breakable.Rb = Ref<Rigidbody>(rb);
    // Comes after the FX child is made, because the recursive call can only reach children that
    // already exist.
    g.SetLayerRecursively(LayerNames::kSmashProps);
    return g;
}

// ---- smash

void SmashHud(SmashGameManager& m, const MissionSceneRefs& refs, const std::string& areaName) {
    // Builds the stats panel and the points pop-up, and hands the manager a reference to each part
    // that it updates. Without a holder nothing is built and the manager's HUD fields stay as they
    // were.
    ui::RectTransform* holder = HudHolder(refs, areaName);
    if (!holder) return;
    constexpr float kHeight = 290.0f;
    ui::Image& panel = hud::Panel(*holder, "smashStatsUI", kHeight, kSmashAccent);
    Transform& p = panel.transform();
    hud::Title(p, "smashTitle", Loc().Get("smashGameName"), kSmashAccent, IconShape::Star);
    m.smashTimeLeftText = Ref<ui::Label>(hud::TimerLabel(p, "smashTimeLeftText", 72.0f));
    hud::Row row = hud::ProgressRow(
        p, {"currentSmashPointStatsText", "smashSlash", "requiredSmashStatsText", "smashPercentText"}, 158.0f,
        164.0f, 140.0f);
    m.currentSmashPointStatsText = Ref<ui::Label>(*row.value);
    m.requiredSmashStatsText = Ref<ui::Label>(*row.required);
    m.smashPercentText = Ref<ui::Label>(*row.percent);
    hud::Bar bar = hud::ProgressBar(p, "smashStatsSlider", "smashValueSliderFill", 228.0f);
    m.smashStatsSlider = Ref<ui::Slider>(bar.slider);
    m.smashValueSliderFill = Ref<ui::Image>(bar.fill);
    m.statsUI = Ref<GameObject>(panel.gameObject());

    // The points pop-up under the panel: large, on its own small glass.
    ui::Image& popup = ui::CreatePanel(holder->transform(), "smashEffectUi", {260.0f, 96.0f});
    // Neither the pop-up nor its text takes pointer hits, so a touch there is left to whatever
    // lies beneath.
    popup.raycastTarget = false;
    popup.accentLineColor = kSmashAccent;
    ui::RectOf(popup).SetAnchorPreset(ui::AnchorPreset::TopLeft);
    // Y runs downwards as negative values here: the panel's top margin, its height of 290 and a
    // gap of 16 put the pop-up just below it.
    ui::RectOf(popup).SetPosition({0.0f, -(hud::kPanelTop + kHeight + 16.0f)});
    ui::Label& text =
        ui::CreateLabel(popup.transform(), "smashPointTextUi", "+0", st::kFontLarge, true, {240.0f, 88.0f});
    text.raycastTarget = false;
    text.wrap = false;
    popup.gameObject().SetActive(false);
    m.smashEffectUi = Ref<GameObject>(popup.gameObject());
    m.smashPointTextUi = Ref<ui::Label>(text);
}

void AddSmashArea(const content::MissionArea& area, const std::vector<content::MissionLevelRecord>& levels,
                  const MissionSceneRefs& refs) {
    // Pairs record i with course i: the record gives the time, points and reward, and the course
    // gives the fence, items and barrels. The course lookup is unchecked, so PlayedLevels must
    // return no more records than the area has courses.
    GameObject& root = AreaObject(area);
    std::string name = root.name();
    SmashGameManager& m = root.AddComponent<SmashGameManager>();
    WireShared(m, root, area, refs);
    GameObject& barrelsParent = GameObject::Create("BarrelsParent", &root.transform());
    m.BarrelsParent = Ref<GameObject>(barrelsParent);
    // A function rather than a built object: each call makes a fresh barrel under the parent it is
    // given, separate from the barrels placed for each level below.
    m.Barrel = [](Transform* parent) -> GameObject& { return Barrel(parent, "Barrel"); };

    std::vector<content::MissionLevelRecord> recs = PlayedLevels(area, levels, name);
    for (std::size_t i = 0; i < recs.size(); ++i) {
        const content::MissionCourse& course = area.courses[i];
        // The level object itself stays active. Its fence, items and barrels are switched off one
        // by one, so the manager has to activate them through the references stored in the level.
        GameObject& levelRoot = GameObject::Create("level" + std::to_string(i + 1), &root.transform());
        Transform* lr = &levelRoot.transform();
        SmashGameManager::GameArea level;
        level.smashTimeLeft = recs[i].timeS;
        level.requiredSmashPoint = recs[i].points;
        level.gameRewardValue = recs[i].reward;

        // All guard runs hang under one object, so a single SetActive shows or hides the whole
        // fence, colliders and all.
        GameObject& fence = GameObject::Create("gameGuardArea", lr);
        for (std::size_t g = 0; g < course.fence.size(); ++g) {
            GameObject& run =
                Placed("guard" + std::to_string(g + 1), fence.transform(), course.fence[g].pose);
            content::BuildRoadGuard(run, course.fence[g].lengthM);
        }
        fence.SetActive(false);
        level.gameGuardArea = Ref<GameObject>(fence);

        for (std::size_t k = 0; k < course.smashItems.size(); ++k) {
            const content::MapSmashItem& def = course.smashItems[k];
            GameObject& item = GameObject::Create("gameItem" + std::to_string(k + 1), lr);
            // The map gives world positions, hence SetPosition and not SetLocalPosition; the item
            // lands in the right place whatever the pose of the area's object.
            item.transform().SetPosition(def.position);
            content::BuildSmashItemVisual(item, def.plus);
            auto& box = item.AddComponent<BoxCollider>();
            // A trigger reports the touch without stopping the car. Its centre is raised by half
            // its size, so the 1.4 m cube reaches from the item's base up to 1.4 m.
            box.isTrigger = true;
            box.size = glm::vec3(kItemTriggerM);
            box.center = {0.0f, kItemTriggerM * 0.5f, 0.0f};
            SmashItem& s = item.AddComponent<SmashItem>();
            s.isPlusPoint = def.plus;
            s.SmashPoint = def.points;
            // Copied so that the lambda holds its own value; def refers to the map data, which
            // need not live as long as the item does.
            bool plus = def.plus;
            s.smashEffect = [plus](Transform* parent) -> GameObject& { return SmashEffect(parent, plus); };
            item.SetActive(false);
            level.gameItems.emplace_back(item);
        }
        for (std::size_t k = 0; k < course.barrels.size(); ++k) {
            GameObject& b = Barrel(lr, "Barrel" + std::to_string(k + 1));
            b.transform().SetPosition(course.barrels[k]);
            b.SetActive(false);
            level.BarrelItems.emplace_back(b);
        }
        // Levels are added in record order, so index 0 is the object named "level1".
        m.smashLevelsData.push_back(std::move(level));
    }
    SmashHud(m, refs, name);
}

// ---- carrier

// The corner sensors sit inside the bay, closer together than the trailer's body, so that the body
// covers all four only when the whole trailer stands inside the bay.
glm::vec2 SensorOffset(glm::vec3 baySize) {
    // Each sensor's inner edge lies where the body's far side ends when the body stands flush with
    // the opposite edge of the bay, so going any further uncovers it. A body 2 m wide in a bay 2.6
    // m wide gives 2 + 0.15 - 1.3 = 0.85: the sensor spans 0.7 to 1.0, and the flush body ends at
    // 0.7. The lower limits of 0.3 and 0.8 keep the sensors of a roomy bay apart.
    TrailerDef def;
    float halfX = def.bodySize.x * 0.5f, halfZ = def.bodySize.z * 0.5f;
    float x = std::max(2.0f * halfX + kSensorHalfM - baySize.x * 0.5f, 0.3f);
    float z = std::max(2.0f * halfZ + kSensorHalfM - baySize.z * 0.5f, 0.8f);
    // In a tight bay the cap takes over: the same 2 m body in a 2.2 m bay would give 1.05, outside
    // the body, and is held at 0.95. A centred trailer therefore still reaches the middle of each
    // sensor.
    return {std::min(x, halfX - 0.05f), std::min(z, halfZ - 0.05f)};
}

GameObject& FinishBay(CarrierGameManager& m, Transform& root, glm::vec3 baySize) {
    GameObject& bay = GameObject::Create("trailerFinishArea", &root);
    content::BuildFinishBayVisual(bay, baySize);
    // A glm::vec2, so at.y is the offset along the bay's z axis, not a height.
    glm::vec2 at = SensorOffset(baySize);
    struct Corner {
        const char* name;
        float x, z;
    };
    // Forward along the bay's +Z; left is −X.
    const Corner corners[] = {{"frontLeftTrigger", -at.x, at.y},
                              {"frontRightTrigger", at.x, at.y},
                              {"rearLeftTrigger", -at.x, -at.y},
                              {"rearRightTrigger", at.x, -at.y}};
    // The index i is passed on with the manager, so reordering the table above would renumber the
    // sensors.
    for (int i = 0; i < 4; ++i)
        AddParkSensor(bay, corners[i].name, {corners[i].x, 0.0f, corners[i].z},
                      {2.0f * kSensorHalfM, kSensorHeightM, 2.0f * kSensorHalfM}, m, i);
    bay.SetActive(false);
    return bay;
}

// Has the shape of the levels' carCarrierTrailer factory. One def feeds both calls, so the visual
// gets the same body size and towbar length as the trailer it covers.
GameObject& MakeTrailer(Transform* parent) {
    GameObject& root = GameObject::Create("tempTrailer", parent);
    TrailerDef def;
    BuildTrailer(def, root);
    content::BuildTrailerVisual(root, def.bodySize, def.towbarLength);
    return root;
}

void CarrierHud(CarrierGameManager& m, const MissionSceneRefs& refs, const std::string& areaName) {
    // The time and reward groups each stretch over the whole panel and share its space. Reward
    // starts hidden, so the manager can swap the two by toggling timeUIbj and rewardUiObj.
    ui::RectTransform* holder = HudHolder(refs, areaName);
    if (!holder) return;
    constexpr float kHeight = 200.0f;
    ui::Image& panel = hud::Panel(*holder, "carrierStatsUI", kHeight, kCarrierAccent);
    Transform& p = panel.transform();
    hud::Title(p, "carrierTitle", Loc().Get("carrierGameName"), kCarrierAccent, IconShape::Traffic);

    ui::RectTransform& time = ui::CreateRect(p, "timeUIbj");
    time.SetAnchorPreset(ui::AnchorPreset::StretchAll);
    time.Stretch();
    m.currentCarrierStatsText =
        Ref<ui::Label>(hud::TimerLabel(time.transform(), "currentCarrierStatsText", 80.0f));
    m.timeUIbj = Ref<GameObject>(time.gameObject());

    ui::RectTransform& reward = ui::CreateRect(p, "rewardUiObj");
    reward.SetAnchorPreset(ui::AnchorPreset::StretchAll);
    reward.Stretch();
    Transform& r = reward.transform();
    hud::Row row = hud::ProgressRow(r, {"currentRewardTxt", "rewardSlash", "maxRewardTxt", ""}, 76.0f, 194.0f,
                                    hud::kInnerWidth - 224.0f);
    m.currentRewardTxt = Ref<ui::Label>(*row.value);
    m.maxRewardTxt = Ref<ui::Label>(*row.required);
    hud::Bar bar = hud::ProgressBar(r, "rewardSlider", "rewardSliderBG", 142.0f);
    m.rewardSlider = Ref<ui::Slider>(bar.slider);
    m.rewardSliderBG = Ref<ui::Image>(bar.fill);
    reward.gameObject().SetActive(false);
    m.rewardUiObj = Ref<GameObject>(reward.gameObject());
    m.statsUI = Ref<GameObject>(panel.gameObject());

    // The hint sign under the panel, unfolding downwards from its top edge.
    ui::Image& sign = ui::CreatePanel(holder->transform(), "attentionObj", {hud::kPanelWidth, 120.0f});
    sign.raycastTarget = false;
    sign.accentLineColor = st::kWarning;
    ui::RectTransform& sr = ui::RectOf(sign);
    sr.SetAnchorPreset(ui::AnchorPreset::TopLeft);
    // With the pivot at the top centre, a growing y scale extends the sign downwards while its top
    // edge stays put. The centred pivot is also why the x position is half the panel's width.
    sr.SetPivot({0.5f, 1.0f});
    sr.SetPosition({hud::kPanelWidth * 0.5f, -(hud::kPanelTop + kHeight + 16.0f)});
    ui::Label& hint = ui::CreateLabel(sign.transform(), "attentionText", "", st::kFontSmall, true,
                                      {hud::kInnerWidth, 104.0f});
    hint.raycastTarget = false;
    hint.bestFit = true;
    // Starts folded flat as well as inactive, so activating it alone shows nothing until the y
    // scale is raised.
    sign.transform().SetLocalScale({1.0f, 0.0f, 1.0f});
    sign.gameObject().SetActive(false);
    m.attentionObj = Ref<GameObject>(sign.gameObject());
    m.attentionText = Ref<ui::Label>(hint);
}

void AddCarrierArea(const content::MissionArea& area, const std::vector<content::MissionLevelRecord>& levels,
                    const MissionSceneRefs& refs) {
    // Builds one finish bay and one pick-up marking for the whole area, then stores for each level
    // where the bay goes, how it is scaled and where the trailer starts. As in the smash area,
    // record i belongs to course i.
    GameObject& root = AreaObject(area);
    std::string name = root.name();
    CarrierGameManager& m = root.AddComponent<CarrierGameManager>();
    WireShared(m, root, area, refs);
    m.trailerConnectedClip = SoundLibrary::Get().Clip("checkpoint");

    std::vector<content::MissionLevelRecord> recs = PlayedLevels(area, levels, name);
    std::size_t count = recs.size();
    // One bay serves every level, scaled from the largest so that its sensors stay inside the smaller.
    glm::vec3 baySize{0.0f};
    // The maximum is taken per axis, so bays of 3 x 8 m and 3.5 x 7 m give a shared bay of 3.5 x 8
    // m, which may match none of the levels exactly.
    for (std::size_t i = 0; i < count; ++i) baySize = glm::max(baySize, area.courses[i].finishAreaSizeM);
    m.trailerFinishArea = Ref<GameObject>(FinishBay(m, root.transform(), baySize));

    GameObject& pickUp = GameObject::Create("trailerStartArea", &root.transform());
    TrailerDef def;
    // A marking only, with no sensors: the trailer's body and towbar with 0.8 m added to each
    // dimension, or 0.4 m on each side.
    content::BuildFinishBayVisual(pickUp,
                                  {def.bodySize.x + 0.8f, 0.0f, def.bodySize.z + def.towbarLength + 0.8f});
    pickUp.SetActive(false);
    m.trailerStartArea = Ref<GameObject>(pickUp);

    for (std::size_t i = 0; i < count; ++i) {
        const content::MissionCourse& course = area.courses[i];
        CarrierGameManager::GameArea level;
        level.isTimeLeftOpen = recs[i].timed;
        level.carrierLevelTimeLeft = recs[i].timeS;
        level.gameRewardValue = recs[i].reward;
        level.carCarrierTrailer = MakeTrailer;
        level.carTrailerStartPos = course.trailerStart.position;
        level.carTrailerStartYaw = course.trailerStart.yawDeg;
        // The bay is a child of the area's object, so the map's world position is converted into
        // that object's space.
        level.trailerFinishAreaPosition = root.transform().InverseTransformPoint(course.finishArea.position);
        level.trailerFinishAreaRotation = {0.0f, course.finishArea.yawDeg, 0.0f};
        glm::vec3 size = course.finishAreaSizeM;
        // Shrinks the shared bay to this level's size: 3 m out of 3.5 m gives about 0.86. The
        // sensors are its children and move inwards with it. An axis with no size keeps a scale of
        // 1 instead of dividing by zero.
        level.trailerFinishAreaScale = {baySize.x > 0.0f ? size.x / baySize.x : 1.0f, 1.0f,
                                        baySize.z > 0.0f ? size.z / baySize.z : 1.0f};
        m.carrierLevelsData.push_back(std::move(level));
    }
    CarrierHud(m, refs, name);
}

}  // namespace

void AddArenaAreas(const content::MapData& map, const std::vector<content::MissionLevelRecord>& levels,
                   const MissionSceneRefs& refs) {
    // Areas of other kinds are passed over. Both builders receive the full list of level records
    // and call PlayedLevels for their own area.
    for (const content::MissionArea& area : map.missionAreas) {
        if (area.kind == content::MissionKind::Smash) AddSmashArea(area, levels, refs);
        if (area.kind == content::MissionKind::Carrier) AddCarrierArea(area, levels, refs);
    }
}

}  // namespace tv::scenes
