/*
 * Turns the map's lists of cameras, gates and diamonds into scene objects, each with a trigger
 * volume, a visual and the game component that uses them. A camera passes through two shared
 * steps, CameraObject for the objects and WireCamera for the common fields, before its own loop
 * adds what differs between speed and jump. Cameras are named by their map id, gates and diamonds
 * by their place in the list, counted from 1. Two small components act after building: one spins
 * the gems, the other fires and removes the pickup burst.
 */
#include "scenes/RoadsideSetup.h"

#include <glm/gtc/quaternion.hpp>

#include "content/RoadsideProps.h"
#include "driving/DiamondItem.h"
#include "driving/Gate.h"
#include "driving/JumpMeterGame.h"
#include "driving/SpeedMeterGame.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

namespace tv::scenes {
namespace {

constexpr float kCameraTriggerHeightM = 4.0f;
constexpr float kCameraTriggerDepthM = 4.0f;
constexpr float kGateTriggerDepthM = 18.0f;  // the gate starts to open about 9 m before the car
constexpr float kDiamondTriggerM = 1.3f;
constexpr float kGemSpinDegPerSecond = 90.0f;
constexpr float kGemScale = 1.4f;  // reads from down the road

// The gem turns slowly about the vertical so that it catches the eye.
class GemSpin final : public Component {
  public:
    // The angle is summed in yaw_ and the rotation set afresh from it each frame, so rounding does
    // not pile up in the quaternion. Scaling by the frame time gives one turn in 4 seconds at any
    // frame rate.
    void Update() override {
        yaw_ += kGemSpinDegPerSecond * static_cast<float>(GameTime().deltaTime());
        transform().SetLocalRotation(glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0)));
    }

  private:
    float yaw_ = 0.0f;
};

// The pickup burst: one puff of glints that clears itself away.
class PickupBurst final : public Component {
  public:
    static constexpr double kLifeSeconds = 1.5;
    // Emits on Start rather than when added, by which time PickupEffect has finished the particle
    // settings. The delayed call captures the object's pointer, not the component, and removes the
    // whole object.
    void Start() override {
        if (auto* ps = GetComponent<ParticleSystem>()) ps->Emit(36);
        GameObject* self = &gameObject();
        Invoke([self] { Destroy(*self); }, kLifeSeconds);
    }
};

// Starts from the level-up preset and overrides only colour, size, speed and blending; the end
// colour's zero alpha fades the glints out. No position is set here, so placing the burst is up to
// the parent or the caller.
GameObject& PickupEffect(Transform* parent) {
    GameObject& fx = GameObject::Create("diamondFx", parent);
    ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
    ps.settings = ParticleSystem::LevelUpBurst();
    ps.settings.startColor = {0.45f, 0.92f, 1.0f, 1.0f};
    ps.settings.endColor = {0.8f, 1.0f, 1.0f, 0.0f};
    ps.settings.startSizeM = 0.25f;
    ps.settings.startSpeedMps = 5.0f;
    ps.settings.blend = ParticleBlend::Additive;
    fx.AddComponent<PickupBurst>();
    return fx;
}

GameObject& Placed(const std::string& name, const content::MapPose& pose) {
    GameObject& g = GameObject::Create(name);
    g.transform().SetPositionAndRotation(pose.position, QuatFromEuler({0.0f, pose.yawDeg, 0.0f}));
    return g;
}

// Carries the pieces from CameraObject to the wiring code during building. The plain pointers own
// nothing, and WireCamera dereferences them unchecked, so CameraObject must fill every one.
struct CameraParts {
    GameObject* root = nullptr;
    GameObject* head = nullptr;
    content::CameraSignTexts texts;
    AudioSource* audio = nullptr;
};

// The camera's object: the trigger across the road to the pose's right, the pole's collider, and the
// head that turns to the car (held at the sideways angle the cameras use; the model undoes it).
CameraParts CameraObject(const std::string& name, const content::RoadsideCamera& c, bool jump) {
    CameraParts p;
    GameObject& root = Placed(name, c.pose);
    auto& trigger = root.AddComponent<BoxCollider>();
    trigger.isTrigger = true;
    // The centre is moved by half the span so that the box starts at the pole instead of
    // straddling it: a 12 m span covers x from 0 to 12, y from 0 to 4 and z from -2 to 2 in the
    // root's space.
    trigger.size = {c.spanM, kCameraTriggerHeightM, kCameraTriggerDepthM};
    trigger.center = {c.spanM * 0.5f, kCameraTriggerHeightM * 0.5f, 0.0f};
    auto& pole = root.AddComponent<BoxCollider>();
    pole.size = {0.4f, content::kCameraPoleM, 0.4f};
    pole.center = {0.0f, content::kCameraPoleM * 0.5f, 0.0f};

    // The head's angles are world angles, so the pose's yaw is added although the root is already
    // turned by it: a pose at 30 degrees gives a head at 210.
    GameObject& head = GameObject::Create("head", &root.transform());
    // Facing back down the road, towards a car on its way in.
    head.transform().SetEulerAngles({kCameraHeadTiltDeg, c.pose.yawDeg + 180.0f, 0.0f});
    GameObject& model = GameObject::Create("model", &head.transform());
    // Uses the same tilt constant as the head with its sign reversed; changing only one of the two
    // would leave the visible camera leaning.
    model.transform().SetLocalRotation(QuatFromEuler({-kCameraHeadTiltDeg, 0.0f, 0.0f}));
    p.texts = content::BuildCameraVisual(model, jump);

    auto& audio = root.AddComponent<AudioSource>();
    audio.playOnAwake = false;
    p.root = &root;
    p.head = &head;
    p.audio = &audio;
    return p;
}

// Sets the fields both camera games inherit from RoadsideCameraGame. The required value and the
// other two texts differ in name between the games, so AddCameras sets those itself. The cast of
// the level step drops any fraction.
void WireCamera(RoadsideCameraGame& cam, const CameraParts& p, const content::RoadsideCamera& c,
                const std::vector<content::CameraLevelStep>& levels) {
    cam.firstRewardAmount = c.firstPrize;
    cam.gameID = c.id;
    cam.levels = levels;
    cam.levelStep = static_cast<int>(c.levelStep);
    cam.head = Ref<GameObject>(*p.head);
    cam.audioSource = Ref<AudioSource>(*p.audio);
    cam.cameraShootClip = SoundLibrary::Get().Clip("cameraShutter");
    cam.rewardText = Ref<TextMesh3D>(*p.texts.prize);
}

void AddCameras(const content::MapData& map) {
    for (const content::RoadsideCamera& c : map.speedCameras) {
        CameraParts p = CameraObject("speedCamera" + std::to_string(c.id), c, false);
        auto& cam = p.root->AddComponent<SpeedMeterGame>();
        WireCamera(cam, p, c, map.speedCameraLevels);
        // The requirement is cut to a whole number, not rounded: 80.7 would become 80. The jump
        // cameras below do the same.
        cam.firstRequiredSpeed = static_cast<int>(c.firstRequired);
        cam.speedText = Ref<TextMesh3D>(*p.texts.requirement);
        cam.speedCamera = Ref<TextMesh3D>(*p.texts.title);
    }
    for (const content::RoadsideCamera& c : map.jumpCameras) {
        CameraParts p = CameraObject("jumpCamera" + std::to_string(c.id), c, true);
        auto& cam = p.root->AddComponent<JumpMeterGame>();
        WireCamera(cam, p, c, map.jumpCameraLevels);
        cam.firstRequiredJump = static_cast<int>(c.firstRequired);
        cam.jumpText = Ref<TextMesh3D>(*p.texts.requirement);
        cam.jumpCamera = Ref<TextMesh3D>(*p.texts.title);
    }
}

void AddGates(const content::MapData& map) {
    int n = 0;
    for (const content::MapGate& g : map.gates) {
        GameObject& root = Placed("gate" + std::to_string(++n), g.pose);
        auto& trigger = root.AddComponent<BoxCollider>();
        trigger.isTrigger = true;
        // The box is centred on the gate along its depth, so it reaches equally far on both sides
        // and a car can come from either direction. The centre at half the height puts its bottom
        // at the root's level.
        trigger.size = {g.widthM, 3.0f, kGateTriggerDepthM};
        trigger.center = {0.0f, 1.5f, 0.0f};
        // The leaves are objects of their own, made before the visual is built into them, so that
        // the Gate component can refer to each one separately from the posts' root.
        GameObject& left = GameObject::Create("GateTrns", &root.transform());
        GameObject& right = GameObject::Create("rightLeaf", &root.transform());
        content::BuildGateVisual(root, left, right, g.widthM);
        Gate& gate = root.AddComponent<Gate>();
        gate.GateTrns = Ref<GameObject>(left);
        gate.mirrorLeaf = Ref<GameObject>(right);
    }
}

void AddDiamonds(const content::MapData& map) {
    int n = 0;
    for (const content::DiamondPickup& d : map.diamonds) {
        GameObject& root = GameObject::Create("diamond" + std::to_string(++n));
        root.transform().SetPosition(d.position);
        auto& trigger = root.AddComponent<SphereCollider>();
        trigger.isTrigger = true;
        trigger.radius = kDiamondTriggerM;
        // The gem is a child so that its scale and spin stay off the root, where they would also
        // enlarge the trigger sphere.
        GameObject& gem = GameObject::Create("gem", &root.transform());
        gem.transform().SetLocalScale(glm::vec3(kGemScale));
        content::BuildDiamondVisual(gem);
        gem.AddComponent<GemSpin>();
        DiamondItem& item = root.AddComponent<DiamondItem>();
        item.diamondAmount = d.amount;
        // Hands over the function itself, so no burst exists until the item calls it.
        item.fxImpact = PickupEffect;
    }
}

}  // namespace

// An empty list in the map simply builds nothing. Nothing checks for objects from an earlier call,
// so a second call in the same scene would double everything.
void AddRoadside(const content::MapData& map, ui::RectTransform&) {
    AddCameras(map);
    AddGates(map);
    AddDiamonds(map);
}

}  // namespace tv::scenes
