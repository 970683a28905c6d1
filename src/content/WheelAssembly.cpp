/*
 * Builds a car's wheels as small object trees and keeps the caliper from turning with the wheel.
 * BuildWheel makes the wheel node, lets MountRim hang the rim and tyre on it, then puts the disc
 * and caliper directly under the wheel, so a later MountRim swaps the rim without touching the
 * brakes. Tyre, disc and caliper meshes are modelled at unit size around the X axis, fetched from
 * ContentCache by key, and brought to metres by the scale of their objects. CaliperMount then
 * poses the caliper in LateUpdate from the pose it recorded in Awake.
 */
#include "content/WheelAssembly.h"

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

#include <cmath>

#include "content/ContentCache.h"
#include "content/Rims.h"
#include "content/SurfaceBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace tv::content {
namespace {

constexpr float kPi = glm::pi<float>();
// The disc and caliper sit this far inboard of the wheel's centre plane.
constexpr float kBrakeInboardM = 0.02f;

// The profile runs from bead to bead in units of tyre radius and width: the bore is at rho, the
// sidewalls bulge to ±0.5 halfway up and the tread is flat out to ±0.38. MountRim scales by widthM
// and radiusM, so the unit size has to stay.
std::shared_ptr<Mesh> BuildTyre(float rho, bool offRoad) {
    SurfaceBuilder s;
    const float h = 1.0f - rho;
    const float tread = offRoad ? 0.95f : 1.0f;  // knobs reach 1
    MeshBuilder mb;
    mb.AddLathe({{rho, -0.44f},
                 {rho + 0.5f * h, -0.5f},
                 {tread - 0.03f, -0.46f},
                 {tread, -0.38f},
                 {tread, 0.38f},
                 {tread - 0.03f, 0.46f},
                 {rho + 0.5f * h, 0.5f},
                 {rho, 0.44f}},
                24, 35.0f);
    s.AppendMesh(*mb.Build());
    if (offRoad) {
        s.SetSmooth(false);
        const int knobs = 14;
        for (int row = 0; row < 2; ++row) {
            for (int i = 0; i < knobs; ++i) {
                // The second row is shifted by half a pitch, 360 / 14 / 2 or about 12.9 degrees,
                // so the knobs alternate across the tread.
                float a = 2 * kPi * (i + 0.5f * row) / knobs;
                glm::vec3 radial(0, std::cos(a), std::sin(a)), tangent(0, -std::sin(a), std::cos(a));
                float x = row == 0 ? -0.2f : 0.2f;
                // With a half height of 0.025 the knob stands from 0.95 to about 1.0, which gives
                // the off-road tyre the same outer radius as the road one.
                glm::vec3 c = radial * (tread + 0.025f) + glm::vec3(x, 0, 0);
                glm::vec3 hx(0.17f, 0, 0), ht = tangent * 0.09f, hr = radial * 0.025f;
                glm::vec3 p[8] = {c - hx - ht - hr, c + hx - ht - hr, c + hx + ht - hr, c - hx + ht - hr,
                                  c - hx - ht + hr, c + hx - ht + hr, c + hx + ht + hr, c - hx + ht + hr};
                s.Hexahedron(p);
            }
        }
    }
    return s.Build(offRoad ? "tyre_offroad" : "tyre", 35.0f);
}

std::shared_ptr<Mesh> BuildDisc() {
    SurfaceBuilder s;
    MeshBuilder mb;
    mb.AddLathe({{0.0f, -0.06f}, {0.78f, -0.03f}, {0.78f, 0.03f}, {0.0f, 0.03f}}, 16, 40.0f);
    s.AppendMesh(*mb.Build());
    return s.Build("brakeDisc");
}

std::shared_ptr<Mesh> BuildCaliper() {
    // An arc-shaped block around +Y, straddling the disc's edge.
    SurfaceBuilder s;
    s.SetSmooth(true);
    const int steps = 6;
    const float r0 = 0.6f, r1 = 0.87f, x0 = -0.1f, x1 = 0.1f, span = 0.36f;
    auto at = [&](float a, float r, float x) { return glm::vec3(x, r * std::cos(a), r * std::sin(a)); };
    for (int i = 0; i < steps; ++i) {
        float a = -span + 2 * span * i / steps, b = -span + 2 * span * (i + 1) / steps;
        // A point inside the segment, at its middle angle and between r0 and r1, tells QuadAway
        // which side of the quad is the outside.
        glm::vec3 in(0, 0.73f * std::cos((a + b) * 0.5f), 0.73f * std::sin((a + b) * 0.5f));
        s.QuadAway(at(a, r1, x0), at(b, r1, x0), at(b, r1, x1), at(a, r1, x1), in);  // outer
        s.QuadAway(at(a, r0, x0), at(b, r0, x0), at(b, r0, x1), at(a, r0, x1), in);  // inner
        s.QuadAway(at(a, r0, x0), at(b, r0, x0), at(b, r1, x0), at(a, r1, x0), in);  // faces
        s.QuadAway(at(a, r0, x1), at(b, r0, x1), at(b, r1, x1), at(a, r1, x1), in);
    }
    s.SetSmooth(false);
    for (float a : {-span, span}) {
        // Taking 0.9 of the angle (0.324 instead of 0.36) moves the point inside the block; on the
        // end plane itself it could not tell the two sides apart.
        glm::vec3 in(0, 0.73f * std::cos(a * 0.9f), 0.73f * std::sin(a * 0.9f));
        s.QuadAway(at(a, r0, x0), at(a, r1, x0), at(a, r1, x1), at(a, r0, x1), in);
    }
    return s.Build("caliper", 50.0f);
}

MeshRenderer& AddRenderer(GameObject& g, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    return g.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

glm::quat HalfTurn(bool right) {
    return right ? glm::angleAxis(kPi, glm::vec3(0, 1, 0)) : glm::quat(1, 0, 0, 0);
}

}  // namespace

std::shared_ptr<Mesh> TyreMesh(float rimRatio, bool offRoad) {
    // Rounds to steps of 0.02 so that near-equal ratios share a key: 0.22 / 0.33 = 0.667 becomes
    // 33 / 50 = 0.66. Two decimals in the key are enough for such steps; a finer step would need
    // more digits.
    float rho = std::round(std::clamp(rimRatio, 0.4f, 0.85f) * 50.0f) / 50.0f;  // a few shared shapes
    return ContentCache::Get().GetMesh(fmt::format("tyre/{:.2f}/{}", rho, offRoad ? "offroad" : "road"),
                                       [&] { return BuildTyre(rho, offRoad); });
}

std::shared_ptr<Mesh> BrakeDiscMesh() {
    return ContentCache::Get().GetMesh("brakeDisc", &BuildDisc);
}
std::shared_ptr<Mesh> CaliperMesh() {
    return ContentCache::Get().GetMesh("caliper", &BuildCaliper);
}

std::shared_ptr<Material> TyreMaterial() {
    return ContentCache::Get().GetMaterial("tyre", [] {
        auto m = Material::Create(ShaderKind::Lit, "Tyre");
        m->SetColorMain({0.085f, 0.085f, 0.09f, 1});
        m->SetFloat("_Glossiness", 0.18f);
        return m;
    });
}

std::shared_ptr<Material> BrakeDiscMaterial() {
    return ContentCache::Get().GetMaterial("brakeDisc", [] {
        auto m = Material::Create(ShaderKind::Lit, "BrakeDisc");
        m->SetColorMain({0.42f, 0.42f, 0.44f, 1});
        m->SetFloat("_Metallic", 0.7f);
        m->SetFloat("_Glossiness", 0.45f);
        return m;
    });
}

// Made anew on each call instead of cached, so recolouring one caliper material leaves other cars
// alone.
std::shared_ptr<Material> CreateCaliperMaterial(const std::string& name, Color color) {
    auto m = Material::Create(ShaderKind::Lit, name);
    m->SetColorMain(color);
    m->SetFloat("_Glossiness", 0.7f);
    m->SetFloat("_Metallic", 0.2f);
    return m;
}

// Whatever pose the caliper has at this moment becomes its rest pose, so it must be placed before
// Awake runs.
void CaliperMount::Awake() {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
}

// Builds a frame from the wheel's axle and the parent's up, which steers and tilts with the axle
// but ignores spin, and expresses it in the wheel's space. With the wheel spun 90 degrees under an
// upright parent, frame is the identity and toLocal is -90 degrees about X, cancelling the spin.
void CaliperMount::LateUpdate() {
    Transform* wheel = transform().parent();
    if (!wheel) return;
    glm::quat qw = wheel->rotation();
    glm::quat qp = wheel->parent() ? wheel->parent()->rotation() : glm::quat(1, 0, 0, 0);
    glm::vec3 x = glm::normalize(qw * glm::vec3(1, 0, 0));
    glm::vec3 up = qp * glm::vec3(0, 1, 0);
    glm::vec3 y = up - glm::dot(up, x) * x;
    if (glm::length(y) < 1e-4f) return;  // axle pointing up: no sensible pose, keep the last one
    y = glm::normalize(y);
    glm::quat frame = glm::quat_cast(glm::mat3(x, y, glm::cross(x, y)));
    glm::quat toLocal = glm::inverse(qw) * frame;
    // Both values start from the stored rest pose, not the current one, so no error builds up over
    // the frames.
    transform().SetLocalRotation(toLocal * restRotation_);
    transform().SetLocalPosition(toLocal * restPosition_);
}

GameObject& MountRim(Transform& wheelModel, int rimIndex, const WheelFit& fit,
                     std::shared_ptr<Material> rimMaterial) {
    if (Transform* old = wheelModel.Find("rim")) {
        old->gameObject().SetName("rim (replaced)");
        Destroy(old->gameObject());
    }
    GameObject& rim = GameObject::Create("rim", &wheelModel);
    rim.transform().SetLocalPosition({0, 0, 0});
    rim.transform().SetLocalRotation(HalfTurn(fit.rightSide));
    // Scale and half turn sit on the rim node and so reach the tyre too: a 0.33 m tyre under
    // rimScale 1.1 measures 0.363 m.
    rim.transform().SetLocalScale(glm::vec3(fit.rimScale));
    // On a swap the disc, the caliper and the old rim are already children, so the new rim has to
    // be moved to the front.
    rim.transform().SetSiblingIndex(0);

    GameObject& rimMesh = GameObject::Create("rimMesh", &rim.transform());
    // The lip's face lines up with the tyre's bead.
    rimMesh.transform().SetLocalScale({fit.widthM * 1.05f, fit.rimRadiusM, fit.rimRadiusM});
    AddRenderer(rimMesh, RimMesh(rimIndex), std::move(rimMaterial));

    GameObject& tyre = GameObject::Create("tyre", &rim.transform());
    tyre.transform().SetLocalScale({fit.widthM, fit.radiusM, fit.radiusM});
    AddRenderer(tyre, TyreMesh(fit.rimRadiusM / fit.radiusM, fit.offRoadTyre), TyreMaterial());
    return rim;
}

GameObject& BuildWheel(Transform& parent, const std::string& name, glm::vec3 localPosition,
                       const WheelFit& fit, int rimIndex, const WheelMaterials& materials) {
    GameObject& wheel = GameObject::Create(name, &parent);
    wheel.transform().SetLocalPosition(localPosition);
    MountRim(wheel.transform(), rimIndex, fit, materials.rim);

    // The car's middle lies towards +X for a left wheel and towards -X for a right one. The brakes
    // hang on the wheel node, outside the rim's half turn, so the sign is chosen here.
    const float inboard = fit.rightSide ? -kBrakeInboardM : kBrakeInboardM;
    GameObject& disc = GameObject::Create("brakeDisc", &wheel.transform());
    disc.transform().SetLocalPosition({inboard, 0, 0});
    disc.transform().SetLocalScale(glm::vec3(fit.rimRadiusM));
    AddRenderer(disc, BrakeDiscMesh(), BrakeDiscMaterial()).castShadows = false;

    GameObject& caliper = GameObject::Create("caliper", &wheel.transform());
    caliper.transform().SetLocalPosition({inboard, 0, 0});
    // Up and to the rear of the disc, where it shows through the spokes.
    caliper.transform().SetLocalRotation(glm::angleAxis(glm::radians(-40.0f), glm::vec3(1, 0, 0)));
    caliper.transform().SetLocalScale(glm::vec3(fit.rimRadiusM));
    AddRenderer(caliper, CaliperMesh(), materials.caliper).castShadows = false;
    // Added after the pose is set, because Awake records it. The -40 degrees take +Y to about (0,
    // 0.77, -0.64), up and towards -Z.
    caliper.AddComponent<CaliperMount>();
    return wheel;
}

}  // namespace tv::content
