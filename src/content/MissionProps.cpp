/*
 * Builds the models of the mission objects from code: checkpoint gates, start and finish banners,
 * road guards, base markers, start props, smash items, barrels, the finish bay and the trailer.
 * Each public Build function attaches a renderer to the object it is given or to a new child, and
 * takes its mesh from a helper that builds it through ContentCache under a text key. Colours are
 * set on the mesh builder, so two shared white materials serve nearly all of it: a lit one for
 * submesh 0 and a self-lit one for submesh 1. The banner has its own textured material.
 */
#include "content/MissionProps.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/ContentCache.h"
#include "content/WorldShapes.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleWheel.h"

namespace tv::content {
namespace {

using namespace world_shapes;

constexpr Color kWhite{0.95f, 0.95f, 0.93f, 1};
constexpr Color kDarkGrey{0.20f, 0.21f, 0.23f, 1};
constexpr Color kSteel{0.55f, 0.57f, 0.60f, 1};
constexpr Color kGuardRed{0.86f, 0.12f, 0.10f, 1};
constexpr Color kPlusGreen{0.16f, 0.78f, 0.30f, 1};
constexpr Color kMinusRed{0.90f, 0.16f, 0.16f, 1};
constexpr Color kGateCyan{0.0f, 0.95f, 1.0f, 1};

// The beacon colours of the world: drift cyan, time race yellow, smash red, carrier orange.
Color KindColor(MissionKind kind) {
    switch (kind) {
        case MissionKind::Drift:
            return {0.0f, 0.9f, 1.0f, 1};
        case MissionKind::TimeRace:
            return {1.0f, 0.85f, 0.1f, 1};
        case MissionKind::Smash:
            return {1.0f, 0.22f, 0.18f, 1};
        case MissionKind::Carrier:
            return {1.0f, 0.55f, 0.1f, 1};
    }
    return kWhite;
}

// One material shared by all solid parts. Its own colour stays white because the parts' colours
// are set in the meshes; changing it would affect all the props at once.
std::shared_ptr<Material> SolidMaterial() {
    return ContentCache::Get().GetMaterial("mission/solid", [] {
        auto m = Material::Create(ShaderKind::Lit, "MissionSolid");
        m->SetColor("_Color", colors::kWhite);
        m->SetFloat("_Glossiness", 0.2f);
        return m;
    });
}

// Self-lit like the street lamps' glow, so gates and beacons read at dusk and through fog.
std::shared_ptr<Material> GlowMaterial() {
    return ContentCache::Get().GetMaterial("mission/glow", [] {
        auto m = Material::Create(ShaderKind::Unlit, "MissionGlow");
        m->SetColor("_Color", colors::kWhite);
        return m;
    });
}

// A mesh with a lit part (submesh 0) and a self-lit part (submesh 1), on one renderer.
void AddSolidAndGlow(GameObject& g, const std::shared_ptr<Mesh>& mesh) {
    auto& r = g.AddComponent<MeshRenderer>(mesh, SolidMaterial());
    // The second material is set only when the mesh has a second submesh, which a BeginSubmesh
    // call in its builder starts.
    if (mesh->submeshCount() > 1) r.SetMaterial(1, GlowMaterial());
}

// For meshes built without BeginSubmesh; a self-lit part would get no glow material here.
void AddSolid(GameObject& g, const std::shared_ptr<Mesh>& mesh) {
    g.AddComponent<MeshRenderer>(mesh, SolidMaterial());
}

// Two decimals decide what counts as the same size: 12.001 and 12.004 both give "12.00" and so
// share one mesh. A helper's key must hold each value its build depends on.
std::string Key(const char* what, float v) {
    return fmt::format("mission/{}/{:.2f}", what, v);
}

glm::quat Yaw(float deg) {
    return glm::angleAxis(glm::radians(deg), glm::vec3(0, 1, 0));
}

// ---- checkpoint gate ----

constexpr float kGateHeightM = 5.8f;

std::shared_ptr<Mesh> CheckpointMesh(float widthM) {
    return ContentCache::Get().GetMesh(Key("checkpoint", widthM), [widthM] {
        // Built at the active scale's inverse along X, so that the animated scale gives widthM.
        const float sx = 1.0f / kCheckpointActiveScaleX;
        // With widthM 14 the posts stand at ±6.6 m and are 0.8 m wide once the object's X scale is
        // applied, so the gate measures 14 m outside and 12.4 m between the posts. All X sizes
        // must carry sx; Y and Z sizes must not.
        const float half = (widthM * 0.5f - 0.4f) * sx, post = 0.8f * sx, h = kGateHeightM, deep = 0.7f;
        MeshBuilder b("checkpointGate");
        // Local +Z is up and Y the driving direction (the object stands turned about X).
        b.SetColor(kWhite);
        for (float s : {-1.0f, 1.0f}) b.AddBox({s * half, 0, h * 0.5f}, {post, deep, h});
        b.SetColor(kDarkGrey);
        // The beam is 1.3 m high round 5.9 m, so it runs from 5.25 to 6.55 m and covers the tops
        // of the posts. Its length reaches their outer faces.
        b.AddBox({0, 0, h + 0.1f}, {2 * half + post, deep, 1.3f});
        for (float s : {-1.0f, 1.0f}) b.AddBox({s * half, 0, 0.2f}, {post * 1.5f, deep * 1.5f, 0.4f});
        b.BeginSubmesh();
        // Self-lit: a band across the beam on both faces and a strip up each post's inner face, so the
        // gate reads from far down the road and in any light.
        b.SetColor(kGateCyan);
        // 4 cm deeper than the beam, so the band stands 2 cm proud on each face instead of
        // flickering in the same plane.
        b.AddBox({0, 0, h + 0.1f}, {2 * half - post, deep + 0.04f, 0.9f});
        // Centred on the post's inner face: half of the strip is sunk in the post and half shows.
        // It ends 25 cm short of the post at both ends.
        for (float s : {-1.0f, 1.0f})
            b.AddBox({s * (half - post * 0.5f), 0, h * 0.5f}, {post * 0.3f, deep * 0.7f, h - 0.5f});
        return b.Build();
    });
}

// ---- banners ----

constexpr float kBannerHeightM = 1.3f;
constexpr float kArchHeightM = 7.8f;  // above a gate under it

// Paints the 256 by 64 pixel picture for the finish or the start. The finish has squares of 16
// pixels, 16 across and 4 down: pixel (20, 5) has 1 + 0 = 1, an odd sum, and is black.
Image BannerImage(bool finish) {
    Image img;
    img.width = 256;
    img.height = 64;
    img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
    const Color black{0.06f, 0.06f, 0.07f, 1}, green{0.10f, 0.72f, 0.28f, 1}, dark{0.04f, 0.30f, 0.12f, 1};
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            // The top and bottom 4 rows form a border in both pictures; it is applied last and
            // paints over the pattern.
            const bool edge = y < 4 || y >= img.height - 4;
            Color c;
            if (finish) {
                // Chequered flag: 8 × 32 squares.
                c = ((x / 16) + (y / 16)) % 2 == 0 ? kWhite : black;
                if (edge) c = black;
            } else {
                // Green with white arrows pointing along +u, the way the car goes.
                const float u = static_cast<float>(x % 32) / 32.0f,
                            v = (static_cast<float>(y) + 0.5f) / 64.0f;
                const float arm = u - std::abs(v - 0.5f) * 0.9f;
                c = arm > 0.2f && arm < 0.5f ? kWhite : green;
                if (edge) c = dark;
            }
            img.SetPixel(x, y, c);
        }
    }
    return img;
}

// Textures live on holder materials, so that they too belong to the engine that made them.
std::shared_ptr<Texture> BannerTexture(bool finish) {
    // The two pictures need separate keys, since a shared key would give both lines the same
    // texture.
    auto holder =
        ContentCache::Get().GetMaterial(finish ? "mission/finishTexture" : "mission/startTexture", [finish] {
            auto m =
                Material::Create(ShaderKind::Unlit, finish ? "FinishTextureHolder" : "StartTextureHolder");
            auto t = Texture::Create(BannerImage(finish), finish ? "finishLine" : "startLine");
            t->wrap = TextureWrap::Clamp;
            // Without filtering the coarse pixels keep hard edges when the picture is stretched
            // over a wide banner.
            t->linearFilter = false;
            m->SetTexture("_MainTex", t);
            return m;
        });
    return holder->GetTexture("_MainTex");
}

std::shared_ptr<Mesh> ArchMesh(float widthM) {
    return ContentCache::Get().GetMesh(Key("arch", widthM), [widthM] {
        // Leaves the full width free: at 14 m the posts stand at ±7.4 m, and their 0.8 m wide feet
        // end exactly at ±7 m.
        const float half = widthM * 0.5f + 0.4f;
        MeshBuilder b("bannerArch");
        b.SetColor(kSteel);
        for (float s : {-1.0f, 1.0f}) {
            b.AddBox({s * half, kArchHeightM * 0.5f, 0}, {0.35f, kArchHeightM, 0.35f});
            // The builder keeps the last colour set, so it must go back to steel after the foot,
            // for the second post and for the beam.
            b.SetColor(kDarkGrey);
            b.AddBox({s * half, 0.2f, 0}, {0.8f, 0.4f, 0.8f});
            b.SetColor(kSteel);
        }
        // Centred on the post tops, its underside is at 7.65 m, just where the banner's top edge
        // hangs.
        b.AddBox({0, kArchHeightM, 0}, {2 * half + 0.35f, 0.3f, 0.3f});
        return b.Build();
    });
}

std::shared_ptr<Mesh> BannerMesh(float widthM) {
    return ContentCache::Get().GetMesh(Key("banner", widthM), [widthM] {
        // Gives a banner from 6.35 to 7.65 m.
        const float half = widthM * 0.5f, top = kArchHeightM - 0.15f, bottom = top - kBannerHeightM;
        MeshBuilder b("banner");
        b.SetColor(colors::kWhite);
        // Read left to right (u along +X) from behind the start, the side the car comes from.
        b.AddFlatQuad({-half, bottom, -0.02f}, {half, bottom, -0.02f}, {half, top, -0.02f},
                      {-half, top, -0.02f});
        // The same corners taken the other way round, so this quad faces opposite to the first and
        // the picture isn't mirrored on either side. The 4 cm between the two keeps them from
        // sharing a plane.
        b.AddFlatQuad({half, bottom, 0.02f}, {-half, bottom, 0.02f}, {-half, top, 0.02f}, {half, top, 0.02f});
        return b.Build();
    });
}

// ---- road guards ----

constexpr float kGuardUnitM = 2.0f;
constexpr float kGuardHeightM = 0.85f;

// Keyed by the number of units, not by length: runs of different lengths share a mesh, and
// BuildRoadGuard stretches it to fit.
std::shared_ptr<Mesh> GuardMesh(int units) {
    return ContentCache::Get().GetMesh(fmt::format("mission/guard/{}", units), [units] {
        MeshBuilder b("roadGuard");
        const float total = static_cast<float>(units) * kGuardUnitM;
        // The cross-section: a foot 0.64 m wide that narrows to a wall 0.28 m thick from 0.4 m up.
        // BuildRoadGuard's collider is as deep as the foot, so change them together.
        const std::vector<glm::vec2> profile{{-0.32f, 0.0f}, {0.32f, 0.0f},          {0.3f, 0.22f},
                                             {0.14f, 0.4f},  {0.14f, kGuardHeightM}, {-0.14f, kGuardHeightM},
                                             {-0.14f, 0.4f}, {-0.3f, 0.22f}};
        for (int i = 0; i < units; ++i) {
            // Centres the run on the origin: 4 units of 2 m stand at -3, -1, 1 and 3 m.
            const float x = -total * 0.5f + (static_cast<float>(i) + 0.5f) * kGuardUnitM;
            b.SetTransform(glm::translate(glm::mat4(1.0f), glm::vec3(x, 0, 0)));
            // Units alternate from red at the -X end, so an odd run has red at both ends. The
            // plastic fills 1.88 m of each 2 m slot.
            b.SetColor(i % 2 == 0 ? kGuardRed : kWhite);
            // Each unit a little shorter than its slot: the gaps show where one ends.
            b.AddExtrudedProfile(profile, kGuardUnitM * 0.47f, kGuardUnitM * 0.47f);
        }
        b.ResetTransform();
        return b.Build();
    });
}

// ---- base marker ----

constexpr float kMarkerPostM = 4.2f;
constexpr float kMarkerBoardM = 3.0f;
constexpr float kBeaconHeightM = 14.0f;

void AddEmblem(MeshBuilder& b, MissionKind kind, float cy, float z) {
    // White symbols on the board's front (+Z): drift a pair of slanted skid arcs, time race a clock,
    // smash a burst, carrier a trailer on its hook.
    b.SetColor(kWhite);
    // Draws a flat bar round c, with u half its length and v half its width, turned anticlockwise
    // as seen from +Z. The corner order stays the same at any angle, so the bar keeps facing +Z.
    // cy and z then lift it onto the board.
    auto bar = [&](glm::vec2 c, glm::vec2 size, float angleDeg) {
        const float a = glm::radians(angleDeg);
        const glm::vec2 u(std::cos(a) * size.x * 0.5f, std::sin(a) * size.x * 0.5f);
        const glm::vec2 v(-std::sin(a) * size.y * 0.5f, std::cos(a) * size.y * 0.5f);
        auto P = [&](glm::vec2 p) { return glm::vec3(p.x, cy + p.y, z); };
        b.AddFlatQuad(P(c - u - v), P(c + u - v), P(c + u + v), P(c - u + v));
    };
    switch (kind) {
        case MissionKind::Drift:
            for (int i = 0; i < 3; ++i)
                bar({-0.5f + 0.5f * static_cast<float>(i), 0.1f * static_cast<float>(i)}, {1.2f, 0.16f}, 35);
            break;
        case MissionKind::TimeRace:
            for (int i = 0; i < 12; ++i) {
                const float a = glm::radians(30.0f * static_cast<float>(i));
                // Mark 0 is at the top and mark 3 at +X. Turning each bar back by the same angle
                // keeps its long side pointing at the centre.
                bar({std::sin(a) * 0.75f, std::cos(a) * 0.75f}, {0.12f, 0.22f},
                    -30.0f * static_cast<float>(i));
            }
            // The two hands start at the centre: one reaches 0.5 m up, the other 0.36 m towards
            // +X.
            bar({0, 0.25f}, {0.1f, 0.5f}, 0);
            bar({0.18f, 0}, {0.36f, 0.1f}, 0);
            break;
        case MissionKind::Smash:
            // Four bars crossing at one centre, 45 degrees apart, look like eight rays.
            for (int i = 0; i < 4; ++i) bar({0, 0}, {1.5f, 0.2f}, 45.0f * static_cast<float>(i));
            break;
        case MissionKind::Carrier:
            bar({0.1f, 0.1f}, {1.1f, 0.5f}, 0);
            bar({-0.65f, -0.05f}, {0.45f, 0.08f}, 0);
            bar({-0.2f, -0.28f}, {0.22f, 0.22f}, 0);
            bar({0.4f, -0.28f}, {0.22f, 0.22f}, 0);
            break;
    }
}

std::shared_ptr<Mesh> MarkerMesh(MissionKind kind) {
    // The key holds only the kind, so a level number can't be part of the mesh; BuildBaseMarker
    // adds it as separate text.
    return ContentCache::Get().GetMesh(fmt::format("mission/marker/{}", static_cast<int>(kind)), [kind] {
        MeshBuilder b("baseMarker");
        const Color c = KindColor(kind);
        // The layers need this order in z: the backing ends at 0.10, the coloured face is at 0.12,
        // the emblem and plate are at 0.13, and the text is at 0.15. Equal depths would flicker.
        const float boardY = kMarkerPostM + kMarkerBoardM * 0.5f, front = 0.12f;
        b.SetColor(kDarkGrey);
        b.AddBox({0, 0.15f, 0}, {1.2f, 0.3f, 1.2f});
        b.SetColor(kSteel);
        b.AddBox({0, kMarkerPostM * 0.5f, 0}, {0.3f, kMarkerPostM, 0.3f});
        b.SetColor(kDarkGrey);
        b.AddBox({0, boardY, 0}, {kMarkerBoardM + 0.2f, kMarkerBoardM + 0.2f, 0.2f});
        // The face is self-lit, so the sign reads the same with the sun behind it.
        b.BeginSubmesh();
        b.SetColor(c);
        b.AddFlatQuad({-kMarkerBoardM * 0.5f, boardY - kMarkerBoardM * 0.5f, front},
                      {kMarkerBoardM * 0.5f, boardY - kMarkerBoardM * 0.5f, front},
                      {kMarkerBoardM * 0.5f, boardY + kMarkerBoardM * 0.5f, front},
                      {-kMarkerBoardM * 0.5f, boardY + kMarkerBoardM * 0.5f, front});
        // The emblem's centre is at 6.32 m. Its tallest shape, the clock, reaches 0.86 m each way,
        // so it fits between the plate's top at 5.4 m and the face's top at 7.2 m.
        AddEmblem(b, kind, boardY + 0.62f, front + 0.01f);
        // The level number's plate, below the emblem.
        b.SetColor(kDarkGrey);
        b.AddFlatQuad({-0.75f, boardY - 1.4f, front + 0.01f}, {0.75f, boardY - 1.4f, front + 0.01f},
                      {0.75f, boardY - 0.3f, front + 0.01f}, {-0.75f, boardY - 0.3f, front + 0.01f});
        // A tall beacon behind the board, seen from across the map.
        b.SetColor(c);
        // Starts level with the top of the backing at 7.3 m and is 6.8 m tall, so the tip is at
        // 14.1 m. It belongs to the self-lit submesh begun above, like the face.
        AddFrustum(b, {0, kMarkerPostM + kMarkerBoardM + 0.1f, -0.3f}, 0.22f, 0.1f,
                   kBeaconHeightM - kMarkerPostM - kMarkerBoardM, 6);
        b.AddBox({0, kMarkerPostM + kMarkerBoardM + 0.15f, 0}, {kMarkerBoardM + 0.2f, 0.1f, 0.22f});
        return b.Build();
    });
}

// ---- start props ----

void AddSpectator(MeshBuilder& b, glm::vec3 at, float yawDeg, int look) {
    const Color shirts[5] = {{0.85f, 0.2f, 0.2f, 1},
                             {0.2f, 0.4f, 0.85f, 1},
                             {0.95f, 0.8f, 0.2f, 1},
                             {0.25f, 0.7f, 0.35f, 1},
                             {0.9f, 0.9f, 0.9f, 1}};
    const Color skins[3] = {{0.93f, 0.76f, 0.6f, 1}, {0.72f, 0.52f, 0.36f, 1}, {0.45f, 0.3f, 0.2f, 1}};
    // look alone picks the height, shirt, skin and pose. With 5 shirts and 3 skins a pair repeats
    // only after 15 spectators.
    const float h = 1.65f + 0.15f * Hash01(static_cast<std::uint32_t>(look), 7);
    b.SetTransform(Placement(at, yawDeg));
    b.SetColor({0.18f, 0.2f, 0.3f, 1});
    // Body parts are fractions of h, so they still meet at any height: legs up to 0.48 h, the
    // torso from there to 0.80 h, then the head.
    for (float s : {-0.11f, 0.11f}) b.AddBox({s, h * 0.24f, 0}, {0.16f, h * 0.48f, 0.18f});
    b.SetColor(shirts[look % 5]);
    b.AddBox({0, h * 0.64f, 0}, {0.44f, h * 0.32f, 0.24f});
    // One arm up, cheering, on every other spectator.
    b.AddBox({-0.28f, h * 0.6f, 0}, {0.11f, h * 0.3f, 0.12f});
    // The raised arm spans 0.77 h to 1.07 h, above the head; the lowered one hangs from 0.75 h to
    // 0.45 h like the other arm.
    if (look % 2 == 0)
        b.AddBox({0.28f, h * 0.92f, 0}, {0.11f, h * 0.3f, 0.12f});
    else
        b.AddBox({0.28f, h * 0.6f, 0}, {0.11f, h * 0.3f, 0.12f});
    b.SetColor(skins[look % 3]);
    b.AddBox({0, h * 0.89f, 0}, {0.22f, 0.24f, 0.22f});
    b.ResetTransform();
}

// Where the sign and the crowd stand, in the start pose's frame (+Z ahead): ahead and to the sides on a
// course, where the chase camera sees them; behind the fence in an arena, where the car cannot reach
// them; beside the car in the trailer yard, clear of the trailer behind it.
struct StartLayout {
    // The sign's coloured face looks along -Z at yaw 0, back at a car on the start pose; a sign
    // behind the car needs 180 to face it.
    glm::vec3 sign;
    float signYawDeg;
    glm::vec3 crowd[2];  // first spectator of each group
    glm::vec3 step;      // from one spectator to the next
    float crowdYawDeg[2];
};

// Smash has its props at negative z, behind the start. Drift and time race share the default: its
// left row starts at z 5 and, with three steps of 2.1 m, ends near z 11.3, before a small random
// shift. The rows beside a course are turned 90 and -90 so that they face each other.
StartLayout LayoutFor(MissionKind kind) {
    switch (kind) {
        case MissionKind::Smash:
            return {{9, 0, -9}, 180, {{-14, 0, -8}, {5, 0, -8}}, {2.1f, 0, 0.3f}, {0, 0}};
        case MissionKind::Carrier:
            return {{9, 0, 8}, 0, {{-8, 0, 2}, {8.5f, 0, 12}}, {0, 0, 2.1f}, {90, -90}};
        default:
            return {{9, 0, 12}, 0, {{-10.5f, 0, 5}, {10.5f, 0, 15}}, {0.3f, 0, 2.1f}, {90, -90}};
    }
}

std::shared_ptr<Mesh> StartPropsMesh(MissionKind kind) {
    return ContentCache::Get().GetMesh(fmt::format("mission/startProps/{}", static_cast<int>(kind)), [kind] {
        MeshBuilder b("startProps");
        const StartLayout l = LayoutFor(kind);
        // A board on two legs in the mission's colour, facing the car.
        b.SetTransform(Placement(l.sign, l.signYawDeg));
        b.SetColor(kSteel);
        for (float x : {-1.3f, 1.3f}) b.AddBox({x, 1.5f, 0}, {0.15f, 3.0f, 0.15f});
        b.SetColor(kDarkGrey);
        b.AddBox({0, 3.6f, 0}, {3.4f, 1.4f, 0.15f});
        b.SetColor(KindColor(kind));
        // The corners run from +X to -X, which makes the quad face -Z. It sits 1.5 cm in front of
        // the dark board, and the white line a further 1 cm in front of it.
        b.AddFlatQuad({1.6f, 3.0f, -0.09f}, {-1.6f, 3.0f, -0.09f}, {-1.6f, 4.2f, -0.09f},
                      {1.6f, 4.2f, -0.09f});
        b.SetColor(kWhite);
        b.AddFlatQuad({1.5f, 2.95f, -0.1f}, {-1.5f, 2.95f, -0.1f}, {-1.5f, 3.1f, -0.1f}, {1.5f, 3.1f, -0.1f});
        b.ResetTransform();
        // Counts on through both groups, so the second four don't repeat the looks and shifts of
        // the first four.
        int n = 0;
        for (int group = 0; group < 2; ++group) {
            for (int i = 0; i < 4; ++i) {
                // The different second arguments give x and z unrelated shifts, which breaks up
                // the straight rows. The shift is scaled to 0.6 m, well below the 2.1 m step, so
                // neighbours don't run into each other.
                const glm::vec3 jitter(Hash01(static_cast<std::uint32_t>(n), 3) * 0.6f, 0,
                                       Hash01(static_cast<std::uint32_t>(n), 5) * 0.6f);
                AddSpectator(b, l.crowd[group] + l.step * static_cast<float>(i) + jitter,
                             l.crowdYawDeg[group], n);
                ++n;
            }
        }
        return b.Build();
    });
}

// ---- smash items, barrels ----

std::shared_ptr<Mesh> SmashItemMesh(bool plus) {
    return ContentCache::Get().GetMesh(plus ? "mission/smashPlus" : "mission/smashMinus", [plus] {
        MeshBuilder b(plus ? "smashPlus" : "smashMinus");
        const float s = 1.0f;
        b.SetColor(plus ? kPlusGreen : kMinusRed);
        // The cube is 1 m wide and stands on the object's origin, so an item placed at ground
        // level rests on the ground.
        b.AddBox({0, s * 0.5f, 0}, {s, s, s});
        b.SetColor(kWhite);
        // The sign on all four sides and on top.
        for (int face = 0; face < 5; ++face) {
            glm::mat4 m(1.0f);
            if (face < 4) {
                // The turn comes first, so the move after it goes outwards along the turned +Z:
                // face 1 ends on the +X side. The other way round, the signs would only spin in
                // place on one side.
                m = glm::rotate(m, glm::radians(90.0f * static_cast<float>(face)), glm::vec3(0, 1, 0));
                m = glm::translate(m, glm::vec3(0, s * 0.5f, s * 0.5f));
            } else {
                // Here the move comes first, since it goes straight up; the tilt then turns the
                // sign's +Z front to face upwards.
                m = glm::translate(m, glm::vec3(0, s, 0));
                m = glm::rotate(m, glm::radians(-90.0f), glm::vec3(1, 0, 0));
            }
            b.SetTransform(m);
            // The bar is centred 1 cm outside the face and is 3 cm thick, so it stands out 2.5 cm
            // and its back is hidden in the cube.
            b.AddBox({0, 0, 0.01f}, {0.7f, 0.18f, 0.03f});
            if (plus) b.AddBox({0, 0, 0.01f}, {0.18f, 0.7f, 0.03f});
        }
        b.ResetTransform();
        return b.Build();
    });
}

std::shared_ptr<Mesh> BarrelMesh() {
    return ContentCache::Get().GetMesh("mission/barrel", [] {
        MeshBuilder b("barrel");
        const float r = kBarrelRadiusM, h = kBarrelHeightM;
        b.SetColor({0.12f, 0.32f, 0.62f, 1});
        AddFrustum(b, {0, 0, 0}, r, r, h, 10);
        b.SetColor({0.9f, 0.75f, 0.15f, 1});
        // Two hoops 6 cm high, centred at 30 and 60 percent of the height. Being 4 percent wider
        // than the barrel keeps them in front of its side.
        for (float y : {0.3f, 0.6f}) AddFrustum(b, {0, h * y - 0.03f, 0}, r * 1.04f, r * 1.04f, 0.06f, 10);
        return b.Build();
    });
}

// ---- finish bay ----

std::shared_ptr<Mesh> FinishBayMesh(glm::vec3 size) {
    // Only x and z shape the markings, so the key leaves out size.y.
    return ContentCache::Get().GetMesh(fmt::format("mission/bay/{:.2f}x{:.2f}", size.x, size.z), [size] {
        MeshBuilder b("finishBay");
        // The paint lies 3 cm above the object's origin, so it doesn't flicker against ground at
        // that height.
        const float hx = size.x * 0.5f, hz = size.z * 0.5f, line = 0.18f, y = 0.03f;
        // Expects x0 below x1 and z0 below z1; the corner order then makes the quad face up.
        // Swapping one pair would turn it to face down.
        auto ground = [&](float x0, float z0, float x1, float z1) {
            b.AddFlatQuad({x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {x0, y, z0});
        };
        b.SetColor({0.98f, 0.85f, 0.15f, 1});
        ground(-hx, -hz, -hx + line, hz);
        ground(hx - line, -hz, hx, hz);
        ground(-hx, hz - line, hx, hz);
        ground(-hx, -hz, hx, -hz + line);
        // Hatched stripes across the far end tell the front of the bay from its mouth.
        b.SetColor(kWhite);
        for (int i = 0; i < 4; ++i) {
            // In a bay 7 m long the stripes lie at z 2.9, 2.4, 1.9 and 1.4, each 0.24 m deep,
            // counted back from the +Z end.
            const float z = hz - 0.6f - 0.5f * static_cast<float>(i);
            ground(-hx + line, z - 0.12f, hx - line, z + 0.12f);
        }
        b.BeginSubmesh();
        // The four self-lit corner posts stand 0.2 m outside the bay, clear of the painted area.
        for (float sx : {-1.0f, 1.0f}) {
            for (float sz : {-1.0f, 1.0f}) {
                b.SetColor({1.0f, 0.55f, 0.1f, 1});
                AddFrustum(b, {sx * (hx + 0.2f), 0, sz * (hz + 0.2f)}, 0.1f, 0.08f, 1.3f, 6);
            }
        }
        return b.Build();
    });
}

// ---- trailer ----

std::shared_ptr<Mesh> TrailerMesh(glm::vec3 body, float towbar) {
    return ContentCache::Get().GetMesh(
        fmt::format("mission/trailer/{:.2f}x{:.2f}x{:.2f}/{:.2f}", body.x, body.y, body.z, towbar),
        [body, towbar] {
            MeshBuilder b("trailerBody");
            // The deck's centre is 0.35 m plus half the body height above the root. For a body 0.8
            // m high that is 0.75 m: the deck spans 0.55 to 0.95 m, and the boards, centred at
            // 1.11 m and 0.32 m high, start exactly on top of it.
            const float deckY = 0.35f + body.y * 0.5f, hz = body.z * 0.5f, hx = body.x * 0.5f;
            // Deck and low side boards.
            b.SetColor({0.92f, 0.48f, 0.10f, 1});
            b.AddBox({0, deckY, 0}, {body.x, body.y * 0.5f, body.z});
            b.SetColor({0.85f, 0.85f, 0.82f, 1});
            for (float s : {-1.0f, 1.0f})
                b.AddBox({s * (hx - 0.04f), deckY + body.y * 0.45f, 0}, {0.08f, body.y * 0.4f, body.z});
            for (float s : {-1.0f, 1.0f})
                b.AddBox({0, deckY + body.y * 0.45f, s * (hz - 0.04f)}, {body.x, body.y * 0.4f, 0.08f});
            // Mudguards over the wheels.
            b.SetColor(kDarkGrey);
            // The mudguards are 15 percent of the body length behind its centre, at z -0.6 for a 4
            // m body. This isn't read from the wheels, so wheels placed elsewhere would not be
            // under them.
            const float axle = -0.15f * body.z;
            for (float s : {-1.0f, 1.0f})
                b.AddBox({s * (hx + 0.12f), deckY + 0.05f, axle}, {0.3f, 0.06f, 0.9f});
            // The towbar: an A-frame from the front corners to the hitch, and its coupling.
            b.SetColor(kSteel);
            const glm::vec3 hitch(0, 0.45f, hz + towbar);
            for (float s : {-1.0f, 1.0f}) {
                const glm::vec3 from(s * hx * 0.8f, deckY - 0.1f, hz);
                const glm::vec3 d = hitch - from;
                const float len = glm::length(d);
                // Places a bar of length len midway between its ends, then turns it about Y
                // towards the hitch and tilts it about X by the height difference. The turn has to
                // come before the tilt, or the bar would miss the hitch.
                glm::mat4 m = glm::translate(glm::mat4(1.0f), (from + hitch) * 0.5f);
                m = glm::rotate(m, std::atan2(d.x, d.z), glm::vec3(0, 1, 0));
                m = glm::rotate(m, -std::asin(d.y / len), glm::vec3(1, 0, 0));
                b.SetTransform(m);
                b.AddBox({0, 0, 0}, {0.08f, 0.08f, len});
            }
            b.ResetTransform();
            b.SetColor(kDarkGrey);
            b.AddBox(hitch, {0.14f, 0.12f, 0.2f});
            // Rear lamps.
            b.BeginSubmesh();
            // The lamps come after BeginSubmesh and so use the self-lit material. They stand out 2
            // cm behind the rear edge of the deck.
            b.SetColor({0.9f, 0.05f, 0.04f, 1});
            for (float s : {-1.0f, 1.0f})
                b.AddBox({s * (hx - 0.2f), deckY, -hz - 0.01f}, {0.25f, 0.1f, 0.02f});
            return b.Build();
        });
}

// A tyre and hub, the axle along X.
std::shared_ptr<Mesh> TrailerWheelMesh(float radius) {
    return ContentCache::Get().GetMesh(Key("trailerWheel", radius), [radius] {
        MeshBuilder b("trailerWheel");
        // Frustums are built along Y; this turn lays them along X, the axle.
        b.SetTransform(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1)));
        b.SetColor({0.1f, 0.1f, 0.11f, 1});
        // Starting at -0.09 with a length of 0.18 centres the tyre on the wheel's origin, so it
        // spins without wobbling. The hub is 0.2 long and shows 1 cm on each side.
        AddFrustum(b, {0, -0.09f, 0}, radius, radius, 0.18f, 10);
        b.SetColor(kSteel);
        AddFrustum(b, {0, -0.1f, 0}, radius * 0.55f, radius * 0.55f, 0.2f, 8);
        b.ResetTransform();
        return b.Build();
    });
}

}  // namespace

// The renderer goes on the checkpoint object itself, because the mesh counts on that object's turn
// about X and its animated X scale. The width is clamped first, so the cache key holds the width
// really built.
void BuildCheckpointVisual(GameObject& checkpoint, float widthM) {
    AddSolidAndGlow(checkpoint, CheckpointMesh(std::clamp(widthM, 2.0f, 60.0f)));
}

// Starts with the start picture. Banners built without a material of their own share this one, so
// changing its texture changes all of them.
std::shared_ptr<Material> StartFinishLineMaterial() {
    return ContentCache::Get().GetMaterial("mission/line", [] {
        auto m = Material::Create(ShaderKind::Unlit, "StartFinishLine");
        m->SetColor("_Color", colors::kWhite);
        m->SetTexture("_MainTex", BannerTexture(false));
        return m;
    });
}

std::shared_ptr<Texture> StartLineTexture() {
    return BannerTexture(false);
}

std::shared_ptr<Texture> FinishLineTexture() {
    return BannerTexture(true);
}

// Pass a separate lineMaterial to change one banner's picture without affecting others; null uses
// the shared one. The arch and banner become children of root and get the same clamped width, so
// the cloth fits between the posts.
void BuildStartFinishBanner(GameObject& root, float widthM, const std::shared_ptr<Material>& lineMaterial) {
    widthM = std::clamp(widthM, 2.0f, 60.0f);
    GameObject& arch = GameObject::Create("Arch", &root.transform());
    AddSolid(arch, ArchMesh(widthM));
    GameObject& banner = GameObject::Create("Banner", &root.transform());
    banner.AddComponent<MeshRenderer>(BannerMesh(widthM),
                                      lineMaterial ? lineMaterial : StartFinishLineMaterial());
}

void BuildRoadGuard(GameObject& root, float lengthM) {
    lengthM = std::clamp(lengthM, 1.0f, 200.0f);
    // Rounds to the nearest count, halves upwards: 7 m gives 3.5 and so 4 units, then scaled by 7
    // / 8 along X.
    const int units = std::max(1, static_cast<int>(std::lround(lengthM / kGuardUnitM)));
    GameObject& g = GameObject::Create("Guards", &root.transform());
    // The units fill the run: a run of 7 m has its 4 units a little shorter than 2 m.
    g.transform().SetLocalScale({lengthM / (static_cast<float>(units) * kGuardUnitM), 1, 1});
    AddSolid(g, GuardMesh(units));
    // The collider sits on root, not on the scaled child, so its size is the true run length. It
    // starts at the ground and ends 10 cm above the plastic.
    auto& box = root.AddComponent<BoxCollider>();
    box.size = {lengthM, kGuardHeightM + 0.1f, 0.64f};
    box.center = {0, (kGuardHeightM + 0.1f) * 0.5f, 0};
}

// Returns the text component so that the caller can set the level number, which starts as "1". It
// belongs to the new child object, so the reference is good only while that object exists.
TextMesh3D& BuildBaseMarker(GameObject& root, MissionKind kind) {
    GameObject& marker = GameObject::Create("Marker", &root.transform());
    AddSolidAndGlow(marker, MarkerMesh(kind));
    GameObject& number = GameObject::Create("gameBaseLevelText", &root.transform());
    // The text reads from its −Z side; the marker from its +Z side.
    number.transform().SetLocalPosition({0, kMarkerPostM + kMarkerBoardM * 0.5f - 0.85f, 0.15f});
    number.transform().SetLocalRotation(Yaw(180.0f));
    auto& text = number.AddComponent<TextMesh3D>();
    text.characterSizeM = 1.0f;
    text.color = colors::kWhite;
    text.SetPixelsPerLine(96);
    text.SetText("1");
    return text;
}

// The layout is measured from the start pose with +Z ahead, so root must stand on that pose and
// face the same way.
void BuildStartProps(GameObject& root, MissionKind kind) {
    GameObject& props = GameObject::Create("StartProps", &root.transform());
    AddSolid(props, StartPropsMesh(kind));
}

void BuildSmashItemVisual(GameObject& item, bool plus) {
    AddSolid(item, SmashItemMesh(plus));
}

void BuildBarrelVisual(GameObject& barrel) {
    AddSolid(barrel, BarrelMesh());
}

void BuildFinishBayVisual(GameObject& bay, glm::vec3 sizeM) {
    // Keeps the mesh and its cache key within 1 to 50 m per axis.
    sizeM = glm::clamp(sizeM, glm::vec3(1.0f), glm::vec3(50.0f));
    GameObject& g = GameObject::Create("BayMarkings", &bay.transform());
    AddSolidAndGlow(g, FinishBayMesh(sizeM));
}

void BuildTrailerVisual(GameObject& trailerRoot, glm::vec3 bodySize, float towbarLength) {
    GameObject& g = GameObject::Create("TrailerModel", &trailerRoot.transform());
    AddSolidAndGlow(g, TrailerMesh(bodySize, towbarLength));
    // The wheels' models follow their wheels (spin and suspension); give each a tyre.
    for (VehicleWheel* wheel : trailerRoot.GetComponentsInChildren<VehicleWheel>(true)) {
        GameObject* model = wheel->wheelModel.get();
        // Skips a wheel without a model, and one whose model is the wheel's own object. A model
        // that already has a renderer keeps it, so building the visual twice adds no second tyre.
        if (model && model != &wheel->gameObject() && !model->GetComponent<MeshRenderer>())
            AddSolid(*model, TrailerWheelMesh(wheel->radius));
    }
}

}  // namespace tv::content
