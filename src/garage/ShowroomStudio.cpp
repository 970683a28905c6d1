// The garage's studio: a dark room with a glossy floor, a lit turntable, a backdrop with light strips,
// a key light and two rim lights. The studio's look replaces the renderer's environment while the
// garage is loaded and gives the previous one back when it goes.
#include "garage/GarageSetup.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Renderer.h"

namespace tv {
namespace {

constexpr float kTurntableRadiusM = 3.2f;
constexpr float kTurntableHeightM = 0.05f;
constexpr Color kRoomColor{0.025f, 0.03f, 0.045f, 1.0f};

class StudioEnvironment final : public Component {
  public:
    void Awake() override {
        Environment& env = Renderer::Get().environment();
        saved_ = env;
        // A dim softbox sky: it is what the paint and glass reflect; the room itself stays dark.
        env.skyTopColor = {0.55f, 0.6f, 0.68f, 1};
        env.skyHorizonColor = {0.16f, 0.19f, 0.26f, 1};
        env.groundColor = {0.03f, 0.035f, 0.05f, 1};
        env.ambientIntensity = 0.42f;
        env.reflectionIntensity = 1.0f;
        env.sunDisk = false;
        env.fogEnabled = true;
        env.fogColor = kRoomColor;
        env.fogDensity = 0.012f;
        env.fogStartM = 7.0f;
    }
    void OnDestroy() override { Renderer::Get().environment() = saved_; }

  private:
    Environment saved_;
};

std::shared_ptr<Material> Lit(const char* name, Color color, float glossiness, float metallic) {
    auto m = Material::Create(ShaderKind::Lit, name);
    m->SetColor("_Color", color);
    m->SetFloat("_Glossiness", glossiness);
    m->SetFloat("_Metallic", metallic);
    return m;
}

std::shared_ptr<Material> Glow(const char* name, Color color) {
    auto m = Material::Create(ShaderKind::Unlit, name);
    m->SetColor("_Color", color);
    m->receiveFog = false;
    return m;
}

GameObject& Visual(Transform& parent, const char* name, std::shared_ptr<Mesh> mesh,
                   std::shared_ptr<Material> material, glm::vec3 position, glm::vec3 euler = {0, 0, 0}) {
    GameObject& g = GameObject::Create(name, &parent);
    g.transform().SetLocalPosition(position);
    g.transform().SetLocalEulerAngles(euler);
    g.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return g;
}

Light& PointLight(Transform& parent, const char* name, glm::vec3 position, Color color, float intensity,
                  float range) {
    GameObject& g = GameObject::Create(name, &parent);
    g.transform().SetLocalPosition(position);
    Light& l = g.AddComponent<Light>();
    l.type = LightType::Point;
    l.color = color;
    l.intensity = intensity;
    l.rangeM = range;
    return l;
}

}  // namespace

Transform& BuildShowroomStudio() {
    GameObject& studio = GameObject::Create("Showroom");
    studio.AddComponent<StudioEnvironment>();
    Transform& s = studio.transform();

    GameObject& floor = Visual(s, "Floor", BuildPlane(80.0f, 80.0f, 4, 4, 4.0f),
                               Lit("StudioFloor", {0.07f, 0.075f, 0.09f, 1}, 0.85f, 0.3f), {0, 0, 0});
    BoxCollider& floorShape = floor.AddComponent<BoxCollider>();
    floorShape.size = {80.0f, 1.0f, 80.0f};
    floorShape.center = {0.0f, -0.5f, 0.0f};

    // The turntable: a dark metal disc with a cyan rim light around its foot.
    Visual(s, "TurntableGlow", BuildCylinder(kTurntableRadiusM + 0.08f, 0.018f, 64),
           Glow("TurntableGlow", {0.0f, 0.85f, 0.9f, 1}), {0, 0.009f, 0});
    GameObject& table =
        Visual(s, "Turntable", BuildCylinder(kTurntableRadiusM, kTurntableHeightM, 64),
               Lit("Turntable", {0.11f, 0.12f, 0.14f, 1}, 0.7f, 0.6f), {0, kTurntableHeightM * 0.5f, 0});
    BoxCollider& tableShape = table.AddComponent<BoxCollider>();
    tableShape.size = {kTurntableRadiusM * 1.4f, kTurntableHeightM, kTurntableRadiusM * 1.4f};

    // Backdrop: three walls far enough to sink into the fog, with vertical light strips.
    auto wall = Lit("StudioWall", {0.05f, 0.055f, 0.07f, 1}, 0.2f, 0.0f);
    auto strip = Glow("LightStrip", {0.0f, 0.75f, 0.85f, 1});
    Visual(s, "BackWall", BuildBox({40.0f, 12.0f, 0.4f}), wall, {0, 6.0f, 14.0f});
    Visual(s, "LeftWall", BuildBox({0.4f, 12.0f, 40.0f}), wall, {-16.0f, 6.0f, 0});
    Visual(s, "RightWall", BuildBox({0.4f, 12.0f, 40.0f}), wall, {16.0f, 6.0f, 0});
    for (int i = -3; i <= 3; ++i) {
        Visual(s, "BackStrip", BuildBox({0.12f, 7.0f, 0.05f}), strip,
               {static_cast<float>(i) * 3.2f, 4.5f, 13.75f});
    }
    Visual(s, "Softbox", BuildBox({6.0f, 0.05f, 3.0f}), Glow("Softbox", {0.85f, 0.88f, 0.95f, 1}),
           {0, 6.5f, 0});

    // Key light from the front left, two rim lights behind, a soft fill from the front.
    GameObject& key = GameObject::Create("KeyLight", &s);
    key.transform().SetEulerAngles({52.0f, 150.0f, 0.0f});
    Light& keyLight = key.AddComponent<Light>();
    keyLight.intensity = 1.05f;
    keyLight.color = {1.0f, 0.96f, 0.9f, 1};
    keyLight.shadowStrength = 0.7f;
    PointLight(s, "RimLightLeft", {-4.0f, 2.6f, -3.5f}, {0.0f, 0.9f, 1.0f, 1}, 2.2f, 9.0f);
    PointLight(s, "RimLightRight", {4.0f, 2.6f, -3.5f}, {0.75f, 0.55f, 1.0f, 1}, 2.0f, 9.0f);
    PointLight(s, "FillLight", {0.0f, 3.2f, 5.0f}, {1.0f, 0.95f, 0.9f, 1}, 1.0f, 10.0f);

    GameObject& spot = GameObject::Create("spawnPosition", &s);
    spot.transform().SetLocalPosition({0, kTurntableHeightM, 0});
    return spot.transform();
}

}  // namespace tv
