#include "content/HumanFigure.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/CarParts.h"
#include "content/ContentCache.h"
#include "content/SurfaceBuilder.h"
#include "platform/engine/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"

namespace tv::content {
namespace {

// Bind-pose colours stand for a role; each figure swaps them for its own look.
const Color kSkinKey{1.0f, 0.0f, 0.0f, 1};
const Color kHairKey{0.0f, 1.0f, 0.0f, 1};
const Color kShirtKey{0.0f, 0.0f, 1.0f, 1};
const Color kTrousersKey{1.0f, 1.0f, 0.0f, 1};
const Color kShoesKey{0.0f, 1.0f, 1.0f, 1};

struct BoneDef {
    HumanBone bone;
    HumanBone parent;  // kHumanBoneCount: the root
    glm::vec3 offset;  // from the parent bone, standing
};
constexpr BoneDef kBones[kHumanBoneCount] = {
    {kHips, kHumanBoneCount, {0, kHumanHipHeightM, 0}},
    {kSpine, kHips, {0, 0.08f, 0}},
    {kHead, kSpine, {0, 0.5f, 0}},
    {kUpperArmL, kSpine, {-0.235f, 0.42f, 0}},
    {kLowerArmL, kUpperArmL, {0, -0.29f, 0}},
    {kHandL, kLowerArmL, {0, -0.26f, 0}},
    {kUpperArmR, kSpine, {0.235f, 0.42f, 0}},
    {kLowerArmR, kUpperArmR, {0, -0.29f, 0}},
    {kHandR, kLowerArmR, {0, -0.26f, 0}},
    {kUpperLegL, kHips, {-0.1f, -0.05f, 0}},
    {kLowerLegL, kUpperLegL, {0, -0.43f, 0}},
    {kUpperLegR, kHips, {0.1f, -0.05f, 0}},
    {kLowerLegR, kUpperLegR, {0, -0.43f, 0}},
};

// One bone's part of the body, in that bone's space.
void BuildPart(HumanBone bone, SurfaceBuilder& b) {
    b.SetSmooth(false);
    switch (bone) {
        case kHips:
            b.SetColor(kTrousersKey);
            b.BeveledBox({0, 0.0f, 0}, {0.34f, 0.2f, 0.2f}, 0.03f);
            break;
        case kSpine:
            b.SetColor(kShirtKey);
            b.BeveledBox({0, 0.22f, 0}, {0.38f, 0.44f, 0.22f}, 0.06f);
            break;
        case kHead:
            // The neck goes with the head, so hiding the head for a camera at the eyes hides it too.
            b.SetColor(kSkinKey);
            b.Box({0, -0.03f, 0}, {0.09f, 0.08f, 0.09f});
            b.BeveledBox({0, 0.11f, 0.01f}, {0.19f, 0.22f, 0.21f}, 0.04f);
            b.Box({0, 0.09f, 0.12f}, {0.03f, 0.05f, 0.03f});
            b.SetColor(kHairKey);
            b.BeveledBox({0, 0.22f, -0.01f}, {0.205f, 0.06f, 0.225f}, 0.03f);
            b.Box({0, 0.14f, -0.095f}, {0.2f, 0.14f, 0.04f});
            break;
        case kUpperArmL:
        case kUpperArmR:
            b.SetColor(kShirtKey);
            b.BeveledBox({0, -0.14f, 0}, {0.1f, 0.31f, 0.11f}, 0.02f);
            break;
        case kLowerArmL:
        case kLowerArmR:
            // Sleeves to the wrist: a bare forearm reads as a plank from the driver's seat.
            b.SetColor(kShirtKey);
            b.Box({0, -0.12f, 0}, {0.078f, 0.24f, 0.083f});
            b.SetColor(kSkinKey);
            b.Box({0, -0.245f, 0}, {0.06f, 0.03f, 0.065f});
            break;
        case kHandL:
        case kHandR:
            // A fist round the bone's origin: the hand goal is where the fist closes (on a wheel's rim).
            b.SetColor(kSkinKey);
            b.BeveledBox({0, -0.02f, 0}, {0.075f, 0.09f, 0.085f}, 0.015f);
            break;
        case kUpperLegL:
        case kUpperLegR:
            b.SetColor(kTrousersKey);
            b.BeveledBox({0, -0.21f, 0}, {0.14f, 0.45f, 0.15f}, 0.02f);
            break;
        case kLowerLegL:
        case kLowerLegR:
            b.SetColor(kTrousersKey);
            b.Box({0, -0.2f, 0}, {0.12f, 0.4f, 0.12f});
            b.SetColor(kShoesKey);
            b.BeveledBox({0, -0.42f, 0.04f}, {0.11f, 0.08f, 0.24f}, 0.02f);
            break;
        case kHumanBoneCount:
            break;
    }
}

std::shared_ptr<Mesh> BuildBindPose() {
    auto mesh = Mesh::Create("human");
    for (int i = 0; i < kHumanBoneCount; ++i) {
        SurfaceBuilder b;
        BuildPart(static_cast<HumanBone>(i), b);
        std::shared_ptr<Mesh> part = b.Build("part");
        if (part->normals.empty()) part->RecalculateNormals();
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        for (std::size_t v = 0; v < part->positions.size(); ++v) {
            mesh->positions.push_back(part->positions[v]);
            mesh->normals.push_back(part->normals[v]);
            mesh->colors.push_back(part->colors.empty() ? 0xffffffffu : part->colors[v]);
            mesh->uvs.push_back({static_cast<float>(i), 0.0f});
        }
        for (std::uint32_t idx : part->indices) mesh->indices.push_back(base + idx);
    }
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Material> HumanMaterial() {
    return ContentCache::Get().GetMaterial("human/material", [] {
        auto m = Material::Create(ShaderKind::Lit, "Human");
        m->SetColor("_Color", colors::kWhite);
        m->SetFloat("_Glossiness", 0.15f);
        return m;
    });
}

Color Shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

}  // namespace

const char* HumanBoneName(HumanBone bone) {
    static constexpr const char* kNames[kHumanBoneCount] = {
        "hips",      "spine", "head",      "upperArmL", "lowerArmL", "handL",    "upperArmR",
        "lowerArmR", "handR", "upperLegL", "lowerLegL", "upperLegR", "lowerLegR"};
    return bone < kHumanBoneCount ? kNames[bone] : "";
}

HumanLook HumanLookFor(std::uint32_t seed) {
    static const Color kSkins[] = {{0.96f, 0.80f, 0.69f, 1},
                                   {0.87f, 0.67f, 0.52f, 1},
                                   {0.71f, 0.51f, 0.36f, 1},
                                   {0.45f, 0.31f, 0.22f, 1}};
    static const Color kHair[] = {{0.12f, 0.09f, 0.07f, 1},
                                  {0.35f, 0.22f, 0.12f, 1},
                                  {0.78f, 0.62f, 0.35f, 1},
                                  {0.55f, 0.55f, 0.55f, 1}};
    static const Color kShirts[] = {{0.85f, 0.18f, 0.16f, 1}, {0.16f, 0.38f, 0.80f, 1},
                                    {0.95f, 0.95f, 0.92f, 1}, {0.20f, 0.62f, 0.30f, 1},
                                    {0.96f, 0.72f, 0.12f, 1}, {0.55f, 0.25f, 0.65f, 1},
                                    {0.15f, 0.15f, 0.17f, 1}, {0.95f, 0.45f, 0.10f, 1}};
    static const Color kTrousers[] = {{0.17f, 0.22f, 0.38f, 1},
                                      {0.12f, 0.12f, 0.13f, 1},
                                      {0.45f, 0.38f, 0.28f, 1},
                                      {0.35f, 0.36f, 0.38f, 1}};
    static const Color kShoes[] = {{0.1f, 0.1f, 0.1f, 1}, {0.92f, 0.92f, 0.9f, 1}, {0.35f, 0.2f, 0.12f, 1}};
    Random r(0x9e3779b9u ^ (static_cast<std::uint64_t>(seed) * 0x85ebca6bu));
    auto pick = [&r](const auto& list) { return list[r.Range(0, static_cast<int>(std::size(list)))]; };
    HumanLook look;
    look.skin = pick(kSkins);
    look.hair = pick(kHair);
    look.shirt = pick(kShirts);
    look.trousers = pick(kTrousers);
    look.shoes = pick(kShoes);
    return look;
}

void HumanFigureSkin::Update() {
    // The main camera is looked up once in a while, not every frame for every figure.
    Camera* cam = camera_.get();
    if (!cam || !cam->isActiveAndEnabled() || --cameraRecheck_ <= 0) {
        cam = Camera::Main();
        camera_ = Ref<Camera>(cam);
        cameraRecheck_ = 30;
    }
    // Far figures hold their pose: nobody sees a bystander's hands move at a hundred metres.
    bool near = true, hideHead = false;
    if (cam) {
        const glm::vec3 eye = cam->transform().position();
        const float d = glm::distance(eye, transform().position());
        near = d <= animateDistanceM;
        if (GameObject* head = bones[kHead].get())
            hideHead = glm::distance(eye, head->transform().TransformPoint({0, 0.11f, 0})) <= hideHeadWithinM;
    }
    if (near != animating_ || !skinned_) {
        animating_ = near;
        if (Component* a = animator.get()) a->SetEnabled(near);
    }
    if (hideHead != headHidden_) {
        headHidden_ = hideHead;
        skinned_ = false;  // the mesh changes even while the figure holds its pose
    }
}

void HumanFigureSkin::LateUpdate() {
    if (animating_ || !skinned_) Skin();
}

void HumanFigureSkin::Skin() {
    if (!bindPose || !posed) return;
    const Mesh& bind = *bindPose;
    Mesh& out = *posed;
    const glm::mat4 toRoot = transform().worldToLocalMatrix();
    std::array<glm::mat4, kHumanBoneCount> m;
    for (std::size_t i = 0; i < m.size(); ++i) {
        GameObject* g = bones[i].get();
        m[i] = g ? toRoot * g->transform().localToWorldMatrix() : glm::mat4(1.0f);
    }
    if (headHidden_) m[kHead] = m[kHead] * glm::scale(glm::mat4(1.0f), glm::vec3(0.0f));
    out.positions.resize(bind.positions.size());
    out.normals.resize(bind.normals.size());
    for (std::size_t v = 0; v < bind.positions.size(); ++v) {
        const glm::mat4& b = m[std::min<std::size_t>(static_cast<std::size_t>(bind.uvs[v].x), m.size() - 1)];
        out.positions[v] = glm::vec3(b * glm::vec4(bind.positions[v], 1.0f));
        out.normals[v] = glm::vec3(b * glm::vec4(bind.normals[v], 0.0f));
    }
    out.Changed();
    skinned_ = true;
}

HumanFigureParts BuildHumanFigure(Transform& parent, std::uint32_t seed, const std::string& name) {
    HumanFigureParts parts;
    GameObject& root = GameObject::Create(name, &parent);
    parts.root = Ref<GameObject>(root);
    for (const BoneDef& d : kBones) {
        Transform& up = d.parent == kHumanBoneCount ? root.transform() : parts.bone(d.parent).transform();
        GameObject& g = GameObject::Create(HumanBoneName(d.bone), &up);
        g.transform().SetLocalPosition(d.offset);
        parts.bones[d.bone] = Ref<GameObject>(g);
    }
    const std::shared_ptr<Mesh> bind = ContentCache::Get().GetMesh("human/bindPose", &BuildBindPose);
    auto posed = Mesh::Create(name);
    const HumanLook look = HumanLookFor(seed);
    const std::pair<Color, Color> swaps[] = {{kSkinKey, look.skin},
                                             {kHairKey, look.hair},
                                             {kShirtKey, look.shirt},
                                             {kTrousersKey, look.trousers},
                                             {kShoesKey, look.shoes}};
    posed->colors.reserve(bind->colors.size());
    for (std::uint32_t c : bind->colors) {
        std::uint32_t mine = c;
        for (const auto& [key, colour] : swaps)
            if (c == PackRgba8(key)) mine = PackRgba8(colour);
        posed->colors.push_back(mine);
    }
    // Sleeves a shade darker than the chest keep the arms readable against the body.
    posed->indices = bind->indices;
    posed->positions = bind->positions;
    posed->normals = bind->normals;
    for (std::size_t v = 0; v < bind->positions.size(); ++v) {
        const int bone = static_cast<int>(bind->uvs[v].x);
        const bool sleeve =
            bone == kUpperArmL || bone == kUpperArmR || bone == kLowerArmL || bone == kLowerArmR;
        if (sleeve && bind->colors[v] == PackRgba8(kShirtKey))
            posed->colors[v] = PackRgba8(Shade(look.shirt, 0.88f));
    }
    posed->Changed();
    auto& renderer = root.AddComponent<MeshRenderer>(posed, HumanMaterial());
    renderer.maxDrawDistanceM = 150.0f;
    parts.renderer = Ref<MeshRenderer>(renderer);
    return parts;
}

void FinishHumanFigure(HumanFigureParts& parts, Component* animator) {
    GameObject& root = *parts.root;
    auto& skin = root.AddComponent<HumanFigureSkin>();
    skin.bones = parts.bones;
    skin.bindPose = ContentCache::Get().GetMesh("human/bindPose", &BuildBindPose);
    skin.posed = parts.renderer->mesh();
    skin.animator = Ref<Component>(animator);
    parts.skin = Ref<HumanFigureSkin>(skin);
}

DriverPlacement DriverPlacementFor(const CarDescription& car) {
    const CarShape shape = MakeCarShape(car);
    const glm::vec3 eye = DriverEyePosition(shape);
    const glm::vec3 wheel = SteeringWheelPosition(shape);
    const glm::quat tilt = QuatFromEuler({SteeringWheelTiltDeg(shape), 0, 0});
    const float cushionY = shape.beltY - 0.18f;
    const float seatBackZ = eye.z - 0.12f;
    // Seated and leaning back 6 degrees, the eyes are 0.77 m above the cushion at full size.
    constexpr float kLean = 0.1045f, kCosLean = 0.9945f;
    constexpr float kEyeAboveHipsM = 0.08f + 0.61f * kCosLean, kHipsAboveCushionM = 0.09f;
    DriverPlacement p;
    p.scale = std::clamp((eye.y - cushionY) / (kEyeAboveHipsM + kHipsAboveCushionM), 0.8f, 1.1f);
    // The eyes go where the interior camera looks from, even if a low roof sinks the driver into the seat.
    const float hipsY = std::max(eye.y - kEyeAboveHipsM * p.scale, cushionY - 0.12f);
    glm::vec3 hips{eye.x, hipsY, seatBackZ + 0.14f};
    // A quarter to three: a touch above the rim's middle, where a driver's thumbs rest on the spokes.
    p.leftGrip = {-0.184f, 0.047f, -0.01f};
    p.rightGrip = {0.184f, 0.047f, -0.01f};
    // Short cabins make a small driver: the arms grow until both grips stay within comfortable reach over
    // the wheel's whole turn, and the seat slides forward a little if that is not enough.
    const float reach = (0.29f + 0.26f) * p.scale * 0.93f;
    float farthest = 0.0f;
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 shoulder =
            hips + p.scale * glm::vec3(0.235f * side, 0.08f + 0.42f * kCosLean, -0.42f * kLean);
        for (int step = -4; step <= 4; ++step) {
            const glm::quat turn =
                glm::angleAxis(glm::radians(p.wheelTurnDeg * step / 4.0f), glm::vec3(0, 0, 1));
            for (glm::vec3 grip : {p.leftGrip, p.rightGrip})
                farthest = std::max(farthest, glm::distance(shoulder, wheel + tilt * (turn * grip)));
        }
    }
    p.armScale = std::clamp(farthest / reach, 1.0f, 1.3f);
    hips.z += std::clamp(farthest - reach * p.armScale, 0.0f, 0.1f);
    p.rootPosition = hips - glm::vec3(0.0f, kHumanHipHeightM * p.scale, 0.0f);
    // Fists close round the rim, knuckles forward, the forearms coming in from below and outside.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 along = glm::normalize(glm::vec3(-0.3f * side, -0.25f, 1.0f));
        const glm::vec3 from(0.0f, -1.0f, 0.0f);
        const glm::vec3 axis = glm::cross(from, along);
        const glm::quat q = glm::normalize(glm::quat(1.0f + glm::dot(from, along), axis.x, axis.y, axis.z));
        if (side < 0)
            p.leftGripRotation = q;
        else
            p.rightGripRotation = q;
    }
    return p;
}

namespace {

AnimationKey K(float t, glm::vec3 e) {
    return {t, e};
}

}  // namespace

std::vector<AnimationClip> HumanClips() {
    std::vector<AnimationClip> clips;
    // Standing about: a slow sway, a look round, arms hanging a little away from the body.
    clips.push_back({kIdleState,
                     4.0f,
                     true,
                     {{"spine", {K(0, {0, 0, 0}), K(2, {2, 0, 1.5f}), K(4, {0, 0, 0})}},
                      {"head", {K(0, {0, 0, 0}), K(1, {-3, 12, 0}), K(2.5f, {2, -10, 0}), K(4, {0, 0, 0})}},
                      {"upperArmL", {K(0, {0, 0, -5}), K(2, {3, 0, -7}), K(4, {0, 0, -5})}},
                      {"upperArmR", {K(0, {0, 0, 5}), K(2, {-3, 0, 7}), K(4, {0, 0, 5})}},
                      {"lowerArmL", {K(0, {-8, 0, 0}), K(4, {-8, 0, 0})}},
                      {"lowerArmR", {K(0, {-10, 0, 0}), K(4, {-10, 0, 0})}}},
                     {}});
    // Both arms up and pumping, a little bounce of the head.
    clips.push_back({kCheerState,
                     1.0f,
                     true,
                     {{"upperArmL", {K(0, {0, 0, -150}), K(0.5f, {-10, 0, -125}), K(1, {0, 0, -150})}},
                      {"upperArmR", {K(0, {0, 0, 150}), K(0.5f, {-10, 0, 125}), K(1, {0, 0, 150})}},
                      {"lowerArmL", {K(0, {0, 0, -10}), K(0.5f, {0, 0, -35}), K(1, {0, 0, -10})}},
                      {"lowerArmR", {K(0, {0, 0, 10}), K(0.5f, {0, 0, 35}), K(1, {0, 0, 10})}},
                      {"head", {K(0, {-8, 0, 0}), K(0.5f, {-2, 0, 0}), K(1, {-8, 0, 0})}},
                      {"spine", {K(0, {-3, 0, 0}), K(0.5f, {0, 0, 0}), K(1, {-3, 0, 0})}}},
                     {}});
    // Arms forward, hands meeting in front of the chest twice a second.
    clips.push_back({kClapState,
                     0.5f,
                     true,
                     {{"upperArmL", {K(0, {-45, 10, 0}), K(0.25f, {-45, 26, 0}), K(0.5f, {-45, 10, 0})}},
                      {"upperArmR", {K(0, {-45, -10, 0}), K(0.25f, {-45, -26, 0}), K(0.5f, {-45, -10, 0})}},
                      {"lowerArmL", {K(0, {-55, 0, 0}), K(0.5f, {-55, 0, 0})}},
                      {"lowerArmR", {K(0, {-55, 0, 0}), K(0.5f, {-55, 0, 0})}},
                      {"head", {K(0, {4, 0, 0}), K(0.5f, {4, 0, 0})}}},
                     {}});
    // Seated at the wheel: thighs forward, shins down to the pedals, leaning into the seat's back; the
    // hands come from the inverse kinematics; "Steer" turns the head and shoulders into the corner.
    clips.push_back({kDriveState,
                     1.0f,
                     true,
                     {{"spine", {K(0, {-6, 0, 0})}},
                      {"head", {K(0, {5, 0, 0})}},
                      {"upperLegL", {K(0, {-82, -4, 0})}},
                      {"upperLegR", {K(0, {-82, 4, 0})}},
                      {"lowerLegL", {K(0, {50, 0, 0})}},
                      {"lowerLegR", {K(0, {50, 0, 0})}}},
                     {{"head", "Steer", {0, 14, 0}}, {"spine", "Steer", {0, 4, -2}}}});
    return clips;
}

}  // namespace tv::content
