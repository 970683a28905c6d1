/*
 * Assembles the models from boxes and flat facets and hangs them on game objects that the caller
 * supplies. The mesh functions write lit parts to the first submesh and, after BeginSubmesh,
 * self-lit parts to the second; AddRenderer relies on that order when it assigns the two
 * materials. The Build functions at the end pick a mesh, attach it with its draw distance, and add
 * what differs per piece: text lines for a camera, colliders and hinge positions for a gate.
 */
#include "content/RoadsideProps.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/ContentCache.h"
#include "content/WorldShapes.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace tv::content {
namespace {

using namespace world_shapes;

constexpr Color kSteel{0.55f, 0.57f, 0.60f, 1};
constexpr Color kDark{0.12f, 0.13f, 0.15f, 1};
constexpr Color kLens{0.05f, 0.06f, 0.08f, 1};
constexpr Color kSpeedBlue{0.10f, 0.42f, 0.95f, 1};
constexpr Color kJumpOrange{1.0f, 0.55f, 0.08f, 1};
constexpr Color kWhiteStripe{0.95f, 0.95f, 0.93f, 1};
constexpr Color kGateRed{0.86f, 0.14f, 0.10f, 1};
constexpr Color kGem{0.35f, 0.9f, 1.0f, 1};
constexpr Color kGemDeep{0.1f, 0.55f, 0.95f, 1};

// The missions' materials (same cache keys): the roadside batches with them.
std::shared_ptr<Material> Solid() {
    // White leaves the vertex colours as they are, so one material serves all the differently
    // coloured pieces.
    return ContentCache::Get().GetMaterial("mission/solid", [] {
        auto m = Material::Create(ShaderKind::Lit, "MissionSolid");
        m->SetColor("_Color", colors::kWhite);
        m->SetFloat("_Glossiness", 0.2f);
        return m;
    });
}

std::shared_ptr<Material> Glow() {
    return ContentCache::Get().GetMaterial("mission/glow", [] {
        auto m = Material::Create(ShaderKind::Unlit, "MissionGlow");
        m->SetColor("_Color", colors::kWhite);
        return m;
    });
}

// How far each kind of piece is drawn: a camera stands tall by the road and is seen from afar; a gate or a
// gem is a few pixels well before that.
constexpr float kCameraDrawM = 400.0f;
constexpr float kGateDrawM = 180.0f;
constexpr float kGemDrawM = 150.0f;

void AddRenderer(GameObject& g, const std::shared_ptr<Mesh>& mesh, float maxDrawDistanceM) {
    auto& r = g.AddComponent<MeshRenderer>(mesh, Solid());
    r.maxDrawDistanceM = maxDrawDistanceM;
    // Slot 1 exists only where a mesh began a second submesh; the gate posts, for example, stay
    // with the solid material alone.
    if (mesh->submeshCount() > 1) r.SetMaterial(1, Glow());
}

std::shared_ptr<Mesh> CameraMesh(bool jump) {
    return ContentCache::Get().GetMesh(jump ? "roadside/jumpCamera" : "roadside/speedCamera", [jump] {
        MeshBuilder b(jump ? "jumpCamera" : "speedCamera");
        // The sign is centred on the pole height: 5.2 m with a 2.3 m board spans 4.05 m to 6.35 m.
        // The dark backing box ends at z = 0.05, so faces drawn at front = 0.13 stand clear of it
        // instead of fighting with it for depth.
        const float y = kCameraPoleM, w = kCameraSignWM, h = kCameraSignHM, front = 0.13f;
        b.SetColor(kDark);
        b.AddBox({0, 0.15f, 0}, {0.9f, 0.3f, 0.9f});
        b.SetColor(kSteel);
        b.AddBox({0, y * 0.5f, -0.25f}, {0.22f, y, 0.22f});
        b.SetColor(kDark);
        b.AddBox({0, y, -0.05f}, {w + 0.2f, h + 0.2f, 0.2f});
        // The camera housing on top, its lens towards the road.
        b.AddBox({0, y + h * 0.5f + 0.45f, 0.1f}, {0.9f, 0.6f, 0.8f});
        b.SetColor(kLens);
        b.AddCylinder({0, y + h * 0.5f + 0.45f, 0.55f}, 0.2f, 0.1f, 10);
        // Self-lit face: the colour band under the title and the plate of the lines, readable at dusk.
        b.BeginSubmesh();
        const Color c = jump ? kJumpOrange : kSpeedBlue;
        b.SetColor(c);
        // The band is the top 0.75 m of the face, from 5.6 m to 6.35 m. The plate below ends at
        // the same height, so the two meet without overlapping; change both together.
        b.AddFlatQuad({-w * 0.5f, y + h * 0.5f - 0.75f, front}, {w * 0.5f, y + h * 0.5f - 0.75f, front},
                      {w * 0.5f, y + h * 0.5f, front}, {-w * 0.5f, y + h * 0.5f, front});
        b.SetColor(kDark);
        b.AddFlatQuad({-w * 0.5f, y - h * 0.5f, front}, {w * 0.5f, y - h * 0.5f, front},
                      {w * 0.5f, y + h * 0.5f - 0.75f, front}, {-w * 0.5f, y + h * 0.5f - 0.75f, front});
        b.SetColor(kWhiteStripe);
        // A thin rule from 5.0 m to 5.04 m, between the requirement line at 5.4 m and the prize
        // line at 4.58 m. It lies 0.01 m in front of the plate so that it is not lost in it.
        b.AddFlatQuad({-w * 0.5f, y - 0.2f, front + 0.01f}, {w * 0.5f, y - 0.2f, front + 0.01f},
                      {w * 0.5f, y - 0.16f, front + 0.01f}, {-w * 0.5f, y - 0.16f, front + 0.01f});
        // A small lamp on the housing that reads as the flash.
        b.SetColor(kWhiteStripe);
        b.AddBox({0.3f, y + h * 0.5f + 0.8f, 0.1f}, {0.2f, 0.1f, 0.2f});
        return b.Build();
    });
}

std::shared_ptr<Mesh> GatePostsMesh(float widthM) {
    // The key holds the width to a tenth of a metre, so widths that round alike share one mesh.
    return ContentCache::Get().GetMesh(fmt::format("roadside/gatePosts/{:.1f}", widthM), [widthM] {
        MeshBuilder b("gatePosts");
        for (float s : {-1.0f, 1.0f}) {
            // Half a post is added so that the inner faces, not the post centres, are widthM
            // apart: for a 6 m gate the centres are at ±3.25 m and the opening is the full 6 m.
            const float x = s * (widthM * 0.5f + kGatePostM * 0.5f);
            b.SetColor(kSteel);
            b.AddBox({x, 1.1f, 0}, {kGatePostM, 2.2f, kGatePostM});
            b.SetColor(kDark);
            b.AddBox({x, 2.3f, 0}, {kGatePostM + 0.12f, 0.2f, kGatePostM + 0.12f});
        }
        return b.Build();
    });
}

// A leaf lying along +X from its hinge (x = 0): rails, a diagonal and red-and-white bands.
std::shared_ptr<Mesh> GateLeafMesh(float lengthM) {
    return ContentCache::Get().GetMesh(fmt::format("roadside/gateLeaf/{:.1f}", lengthM), [lengthM] {
        MeshBuilder b("gateLeaf");
        // Each leaf stops 0.1 m short of its length, so the two leaves of a closed gate leave a
        // 0.2 m gap in the middle.
        const float l = lengthM - 0.1f;
        b.SetColor(kSteel);
        for (float y : {0.35f, 1.65f}) b.AddBox({l * 0.5f, y, 0}, {l, 0.12f, 0.1f});
        for (float x : {0.06f, l - 0.06f}) b.AddBox({x, 1.0f, 0}, {0.12f, 1.4f, 0.1f});
        b.BeginSubmesh();
        // Bands are at least 0.8 m wide, except that a short leaf still gets two so that both
        // colours show. A 3 m leaf has l = 2.9, which gives 3 bands of about 0.97 m.
        const int bands = std::max(2, static_cast<int>(l / 0.8f));
        for (int i = 0; i < bands; ++i) {
            b.SetColor(i % 2 == 0 ? kGateRed : kWhiteStripe);
            const float x0 = l * static_cast<float>(i) / static_cast<float>(bands);
            const float x1 = l * static_cast<float>(i + 1) / static_cast<float>(bands);
            // At 0.12 m deep the bands stand 0.01 m proud of the 0.1 m frame on both sides, so
            // they do not share a plane with the uprights they cross.
            b.AddBox({(x0 + x1) * 0.5f, 1.0f, 0}, {x1 - x0, 0.32f, 0.12f});
        }
        return b.Build();
    });
}

std::shared_ptr<Mesh> GemMesh() {
    return ContentCache::Get().GetMesh("roadside/gem", [] {
        MeshBuilder b("diamond");
        b.BeginSubmesh();  // all self-lit: the gem glows wherever it lies
        constexpr int kSides = 8;
        const float r = 0.42f, top = 0.2f, crown = 0.45f, tip = -0.45f;
        // One eighth of the gem per turn: a lower facet down to the tip, a sloping crown facet,
        // and a slice of the flat top. The ring p at y = 0.2 is the widest; the ring q has 0.55 of
        // its radius. With an even number of sides the two lower colours alternate all the way
        // round.
        for (int i = 0; i < kSides; ++i) {
            const float a0 = glm::two_pi<float>() * static_cast<float>(i) / kSides;
            const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / kSides;
            const glm::vec3 p0{r * std::sin(a0), top, r * std::cos(a0)},
                p1{r * std::sin(a1), top, r * std::cos(a1)};
            const glm::vec3 q0{p0.x * 0.55f, crown, p0.z * 0.55f}, q1{p1.x * 0.55f, crown, p1.z * 0.55f};
            b.SetColor(i % 2 == 0 ? kGem : kGemDeep);
            FlatTriangle(b, p0, p1, {0, tip, 0});
            b.SetColor(kGem);
            b.AddFlatQuad(q0, q1, p1, p0);
            b.SetColor(kWhiteStripe);
            FlatTriangle(b, q1, q0, {0, crown, 0});
        }
        return b.Build();
    });
}

TextMesh3D& SignLine(GameObject& model, const char* name, float y, float sizeM) {
    GameObject& g = GameObject::Create(name, &model.transform());
    // The text reads from its −Z side; the sign faces +Z.
    g.transform().SetLocalPosition({0, y, 0.16f});
    g.transform().SetLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    auto& t = g.AddComponent<TextMesh3D>();
    t.characterSizeM = sizeM;
    t.color = colors::kWhite;
    t.SetPixelsPerLine(64);
    return t;
}

}  // namespace

// Sets the scale outright from the text's current width, so a line shrunk for a long text returns
// to full size when a short one follows. At the default limit of 4.1 m, a text 5 m wide is scaled
// by 0.82, in height as well, which keeps the letters' proportions. An empty line has no width
// above the limit, so it keeps scale 1 and the division is not reached.
void FitSignLine(TextMesh3D& line, float maxWidthM) {
    const Bounds b = line.localBounds();
    const float width = b.max.x - b.min.x;
    line.transform().SetLocalScale(glm::vec3(width > maxWidthM ? maxWidthM / width : 1.0f));
}

// Adds the text lines as children of model but leaves their text unset; the caller fills them
// through the returned pointers, which do not own the lines. The title's height, 5.97 m, puts it
// in the middle of the colour band, so it has to move with the band in CameraMesh.
CameraSignTexts BuildCameraVisual(GameObject& model, bool jump) {
    AddRenderer(model, CameraMesh(jump), kCameraDrawM);
    const float y = kCameraPoleM, h = kCameraSignHM;
    CameraSignTexts t;
    t.title = &SignLine(model, jump ? "jumpCamera" : "speedCamera", y + h * 0.5f - 0.38f, 0.6f);
    t.requirement = &SignLine(model, jump ? "jumpText" : "speedText", y + 0.2f, 0.5f);
    t.prize = &SignLine(model, "rewardText", y - 0.62f, 0.7f);
    return t;
}

// The leaves must already be children of root, or of something sharing its origin, because their
// hinge positions are set in their parent's space. The leaves get renderers but no colliders here.
void BuildGateVisual(GameObject& root, GameObject& leftLeaf, GameObject& rightLeaf, float widthM) {
    AddRenderer(root, GatePostsMesh(widthM), kGateDrawM);
    for (float s : {-1.0f, 1.0f}) {
        auto& post = root.AddComponent<BoxCollider>();
        post.size = {kGatePostM, 2.2f, kGatePostM};
        // Same centre and size as the steel post in GatePostsMesh; the dark cap above 2.2 m is not
        // covered.
        post.center = {s * (widthM * 0.5f + kGatePostM * 0.5f), 1.1f, 0.0f};
    }
    const std::shared_ptr<Mesh> leaf = GateLeafMesh(widthM * 0.5f);
    leftLeaf.transform().SetLocalPosition({-widthM * 0.5f, 0, 0});
    AddRenderer(leftLeaf, leaf, kGateDrawM);
    // The right leaf is the left one turned half round about its hinge.
    rightLeaf.transform().SetLocalPosition({widthM * 0.5f, 0, 0});
    // The half turn sits on a child, so rightLeaf's own rotation stays free for the swing and
    // means closed at zero, as it does for leftLeaf.
    GameObject& mirrored = GameObject::Create("leafModel", &rightLeaf.transform());
    mirrored.transform().SetLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    AddRenderer(mirrored, leaf, kGateDrawM);
}

void BuildDiamondVisual(GameObject& gem) {
    AddRenderer(gem, GemMesh(), kGemDrawM);
}

}  // namespace tv::content
