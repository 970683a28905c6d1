/*
 * Builds a fixed scene out of engine objects for tests to draw, and returns handles to the parts a
 * test may want to inspect. BuildRenderTestScene adjusts the shared Renderer's environment,
 * creates the ground, road, blocks, car, camera, label and smoke in the running engine, then fills
 * a UI draw list through AddUiRect. BuildTestCar assembles the car as child objects of one root,
 * so the whole car can be placed through that root's transform. The engine's objects stay in the
 * scene after the call, while the returned struct holds only plain pointers to two of their
 * components and its own copy of the draw list.
 */
#pragma once
// The scene the window smoke tests draw: a car on a road with a sun and shadows, sky, fog, a 3-D
// label with Turkish and German letters, smoke, and a few UI quads from a hand-built draw list.
#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Render.h"
#include "platform/ui/DrawList.h"

namespace tv::test {

inline constexpr const char* kLabelText = "Güç ışığı İŞ ß é";
inline const Color kLabelColor{1.0f, 0.84f, 0.0f, 1.0f};

// The camera and label pointers do not own anything: they are null until BuildRenderTestScene sets
// them and are valid only while those scene objects live. The rects and colours are the same
// values that are drawn, so a caller can read them to know where to look in a picture and what
// colour was put there.
struct RenderTestScene {
    Camera* camera = nullptr;
    TextMesh3D* label = nullptr;
    ui::DrawList ui;
    glm::vec4 panelRect{40, 560, 420, 120};  // x, y, w, h in 1280x720 pixels
    Color panelColor{0.04f, 0.07f, 0.12f, 0.85f};
    // Shares the panel's x, y and width and covers its first 4 pixels in y, 560 to 564. Moving the
    // panel means moving this rect too.
    glm::vec4 accentRect{40, 560, 420, 4};
    Color accentColor{0.0f, 1.0f, 1.0f, 1.0f};
};

// Appends one quad as four vertices, six indices and one command, leaving what is already in the
// list untouched. Rect z and w are width and height, not a second corner. For a second quad, base
// is 4, the indices are 4, 5, 6, 4, 6, 7 and the command starts at index 6.
inline void AddUiRect(ui::DrawList& list, glm::vec4 r, Color c) {
    // Taken before the new vertices are added, because the indices below count from the start of
    // the whole vertex array and not from this command.
    auto base = static_cast<std::uint32_t>(list.vertices.size());
    std::uint32_t col = PackRgba8(c);
    list.vertices.push_back({{r.x, r.y}, {0, 0}, col});
    list.vertices.push_back({{r.x + r.z, r.y}, {1, 0}, col});
    list.vertices.push_back({{r.x + r.z, r.y + r.w}, {1, 1}, col});
    list.vertices.push_back({{r.x, r.y + r.w}, {0, 1}, col});
    ui::DrawCommand cmd;
    // Must be read before the insert below; afterwards the size would point past this quad's own
    // indices.
    cmd.indexOffset = static_cast<std::uint32_t>(list.indices.size());
    cmd.indexCount = 6;
    list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    list.commands.push_back(cmd);
}

// A small sports coupe from extruded side profiles: front at +Z, wheels at +-1.3 m.
inline GameObject& BuildTestCar(Transform* parent) {
    // Every part below is parented to this object, so part coordinates are relative to the car,
    // with y = 0 at the ground under the wheels.
    GameObject& car = GameObject::Create("car", parent);
    auto paint = Material::Create(ShaderKind::CarPaint, "paint");
    paint->SetColor("_Color", Color(0.78f, 0.05f, 0.06f, 1));
    paint->SetFloat("_Metallic", 0.6f);
    paint->SetFloat("_Highlight", 0.8f);
    auto glass = Material::Create(ShaderKind::Glass, "glass");
    glass->SetColor("_Color", Color(0.08f, 0.1f, 0.12f, 0.55f));
    glass->SetFloat("_Specular", 0.8f);
    auto trim = Material::Create(ShaderKind::Lit, "trim");
    trim->SetColor("_Color", Color(0.06f, 0.06f, 0.07f, 1));
    trim->SetFloat("_Glossiness", 0.3f);
    auto lamps = Material::Create(ShaderKind::Lit, "lamps");
    lamps->SetColor("_Color", Color(0.9f, 0.9f, 0.9f, 1));
    lamps->SetColor("_EmissionColor", Color(0.8f, 0.8f, 0.75f, 1));
    auto tail = Material::Create(ShaderKind::Lit, "tail");
    tail->SetColor("_Color", Color(0.6f, 0.02f, 0.02f, 1));
    tail->SetColor("_EmissionColor", Color(0.7f, 0.05f, 0.05f, 1));

    // Lower body with wheel arches cut into the sills.
    std::vector<glm::vec2> body;
    // Appends ten points of a half circle of radius 0.42 straight into body, so the place of the
    // call in the sequence sets the place of the arch in the outline. With false the angle runs
    // from pi down to 0: for zc = -1.30 the points go from z = -1.72 to -0.88 and rise to about
    // 0.75 in between. The centre height 0.34 is also the height the wheels are mounted at.
    auto arch = [&](float zc, bool frontToBack) {
        const int n = 9;
        for (int i = 0; i <= n; ++i) {
            float t = float(i) / n;
            float a = glm::pi<float>() * (frontToBack ? t : 1.0f - t);
            body.push_back({zc + std::cos(a) * 0.42f, 0.34f + std::sin(a) * 0.42f});
        }
    };
    // Points are (z, height) and form one closed outline, the last joining back to this first one.
    // It goes forward along the bottom and back along the top, and the cabin and roof profiles
    // below turn the same way round.
    body.push_back({-2.12f, 0.62f});
    body.push_back({-2.16f, 0.40f});
    body.push_back({-2.05f, 0.26f});
    arch(-1.30f, false);
    body.push_back({0.0f, 0.24f});
    arch(1.30f, false);
    body.push_back({2.08f, 0.26f});
    body.push_back({2.20f, 0.42f});
    body.push_back({2.16f, 0.62f});
    body.push_back({1.95f, 0.74f});
    body.push_back({1.20f, 0.86f});
    body.push_back({0.55f, 0.94f});
    body.push_back({-1.50f, 0.98f});
    body.push_back({-2.02f, 0.90f});
    // The profile above walks rear to front along the bottom, so arches must run rear to front too.
    MeshBuilder bodyMesh("body");
    bodyMesh.AddExtrudedProfile(body, 0.90f, 0.84f);
    auto bodyGo = &GameObject::Create("body", &car.transform());
    bodyGo->AddComponent<MeshRenderer>(bodyMesh.Build(), paint);

    // Greenhouse: tinted glass over a dark cabin, painted roof.
    std::vector<glm::vec2> cabin = {{0.58f, 0.93f}, {-0.12f, 1.36f}, {-1.02f, 1.35f}, {-1.62f, 0.97f}};
    MeshBuilder glassMesh("glass");
    glassMesh.AddExtrudedProfile(cabin, 0.80f, 0.62f);
    GameObject::Create("glass", &car.transform()).AddComponent<MeshRenderer>(glassMesh.Build(), glass);
    // Slightly inside the glass profile, with the roofline at 1.32 against 1.36 and smaller
    // extrusion values, so the dark surface shows through the half-transparent glass without lying
    // in the same plane and flickering against it.
    std::vector<glm::vec2> inner = {{0.50f, 0.93f}, {-0.14f, 1.32f}, {-0.98f, 1.31f}, {-1.52f, 0.97f}};
    MeshBuilder cabinMesh("cabin");
    cabinMesh.AddExtrudedProfile(inner, 0.76f, 0.58f);
    GameObject::Create("cabin", &car.transform()).AddComponent<MeshRenderer>(cabinMesh.Build(), trim);
    // Peaks at 1.385, a little above the glass top of 1.36, so the painted panel covers the glass
    // instead of sharing its surface.
    std::vector<glm::vec2> roof = {{-0.10f, 1.35f}, {-0.16f, 1.385f}, {-1.0f, 1.375f}, {-1.06f, 1.34f}};
    MeshBuilder roofMesh("roof");
    roofMesh.AddExtrudedProfile(roof, 0.64f, 0.61f);
    GameObject::Create("roof", &car.transform()).AddComponent<MeshRenderer>(roofMesh.Build(), paint);

    // Lamps, grille, plate.
    MeshBuilder lampMesh("headlights");
    // Left and right lamps go into one mesh at mirrored x, so the pair is a single object with a
    // single material.
    lampMesh.AddBox({0.62f, 0.66f, 2.12f}, {0.42f, 0.09f, 0.1f});
    lampMesh.AddBox({-0.62f, 0.66f, 2.12f}, {0.42f, 0.09f, 0.1f});
    GameObject::Create("headlights", &car.transform()).AddComponent<MeshRenderer>(lampMesh.Build(), lamps);
    MeshBuilder tailMesh("taillights");
    tailMesh.AddBox({0.6f, 0.74f, -2.11f}, {0.48f, 0.08f, 0.08f});
    tailMesh.AddBox({-0.6f, 0.74f, -2.11f}, {0.48f, 0.08f, 0.08f});
    GameObject::Create("taillights", &car.transform()).AddComponent<MeshRenderer>(tailMesh.Build(), tail);
    MeshBuilder grille("grille");
    // One mesh serves both ends of the car: this box sits at the front, z = 2.17, and the next at
    // the rear, z = -2.14.
    grille.AddBox({0, 0.42f, 2.17f}, {1.1f, 0.16f, 0.06f});
    grille.AddBox({0, 0.36f, -2.14f}, {1.5f, 0.14f, 0.06f});
    GameObject::Create("grille", &car.transform()).AddComponent<MeshRenderer>(grille.Build(), trim);

    // Wheels: the rim faces +X, so the left ones are mirrored.
    auto tyre = Material::Create(ShaderKind::Lit, "tyre");
    tyre->SetColor("_Color", Color(0.09f, 0.09f, 0.1f, 1));
    tyre->SetFloat("_Glossiness", 0.25f);
    auto rim = Material::Create(ShaderKind::Lit, "rim");
    rim->SetColor("_Color", Color(0.82f, 0.83f, 0.85f, 1));
    rim->SetFloat("_Metallic", 0.9f);
    rim->SetFloat("_Glossiness", 0.8f);
    rim->SetFloat("_Highlight", 0.6f);
    // Built once and shared by the four wheels. Its first value, 0.34, matches the mounting height
    // below and the arch centre above, so the three numbers have to change together.
    auto wheelMesh = BuildWheel(WheelDef{0.34f, 0.25f, 0.23f, 5, 32});
    for (int i = 0; i < 4; ++i) {
        // Odd i gives the negative x side, and the first two wheels are the front pair: i = 0 is
        // (0.8, 1.3) in x and z, i = 1 is (-0.8, 1.3), i = 2 is (0.8, -1.3), i = 3 is (-0.8,
        // -1.3).
        float x = (i % 2 ? -1.0f : 1.0f) * 0.80f;
        float z = i < 2 ? 1.30f : -1.30f;
        auto& w = GameObject::Create("wheel", &car.transform());
        w.transform().SetLocalPosition({x, 0.34f, z});
        // A scale of -1 on one axis also reverses the winding of the triangles, so these two
        // wheels put mirrored geometry in front of the renderer.
        if (x < 0) w.transform().SetLocalScale({-1, 1, 1});
        auto& r = w.AddComponent<MeshRenderer>(wheelMesh, tyre);
        // The wheel mesh has two material slots: AddComponent filled slot 0 with the tyre, and the
        // rim goes into slot 1.
        r.SetMaterial(1, rim);
    }
    return car;
}

// Needs a running engine, since it creates objects and reaches for the shared Renderer. Parts
// depend on earlier ones: the label is aimed using the camera's position, so the camera has to be
// placed first.
inline RenderTestScene BuildRenderTestScene() {
    RenderTestScene s;
    Renderer& renderer = Renderer::Get();
    // A reference to the renderer's own environment, so the fog values set here stay in force
    // after this function returns.
    Environment& env = renderer.environment();
    env.fogDensity = 0.004f;
    env.fogStartM = 30.0f;

    auto& sun = GameObject::Create("sun").AddComponent<Light>();
    sun.transform().SetEulerAngles({40, 70, 0});
    sun.intensity = 1.15f;

    auto grass = Material::Create(ShaderKind::Lit, "grass");
    grass->SetTexture(
        "_MainTex", NoiseTexture(128, Color(0.22f, 0.36f, 0.14f, 1), Color(0.42f, 0.55f, 0.24f, 1), 6, 4, 3));
    grass->SetTextureScale("_MainTex", {1, 1});
    grass->SetFloat("_Glossiness", 0.1f);
    GameObject::Create("ground").AddComponent<MeshRenderer>(BuildPlane(600, 600, 1, 1, 12.0f), grass);

    auto asphalt = Material::Create(ShaderKind::Lit, "asphalt");
    asphalt->SetFloat("_Glossiness", 0.3f);
    asphalt->SetTexture("_MainTex",
                        NoiseTexture(128, Color(0.78f, 0.78f, 0.8f, 1), Color(1, 1, 1, 1), 16, 3, 7));
    RoadDef road;
    road.widthM = 9.0f;
    auto& roadGo = GameObject::Create("road");
    // Raised 1 cm so the road does not share a plane with the ground at y = 0, where the two would
    // flicker through each other.
    roadGo.transform().SetLocalPosition({0, 0.01f, 0});
    auto& roadRenderer = roadGo.AddComponent<MeshRenderer>(
        BuildRoadStrip({{-2, 0, -300}, {-2, 0, 20}, {2, 0, 60}, {30, 0, 160}, {60, 0, 400}}, road), asphalt);
    roadRenderer.SetMaterial(1, asphalt);

    // Far blocks to show the fog.
    auto concrete = Material::Create(ShaderKind::Lit, "concrete");
    concrete->SetColor("_Color", Color(0.62f, 0.6f, 0.58f, 1));
    // One unit box is shared by the ten blocks; the size of each comes from its transform's scale.
    auto box = BuildBox({1, 1, 1});
    for (int i = 0; i < 10; ++i) {
        auto& b = GameObject::Create("block");
        // Heights vary without randomness, so each run draws the same picture: i = 0 to 4 give 8,
        // 18, 28, 13 and 23 m, and then the pattern repeats.
        float h = 8.0f + float((i * 7) % 5) * 5.0f;
        float along = 110.0f + i * 16.0f;
        // The blocks recede towards +x and -z, roughly the way the camera looks, alternating 22 m
        // to either side in x. Half the height in y stands the scaled box on the ground. For i =
        // 1, h is 18 and along is 126, which gives (110.2, 9, -80.2).
        b.transform().SetLocalPosition(
            {along * 0.7f + (i % 2 ? 22.0f : -22.0f), h * 0.5f, -along * 0.7f + (i % 3) * 8.0f});
        b.transform().SetLocalScale({7, h, 7});
        b.AddComponent<MeshRenderer>(box, concrete);
    }
    auto ramp = Material::Create(ShaderKind::Lit, "ramp");
    ramp->SetColor("_Color", Color(0.95f, 0.6f, 0.1f, 1));
    auto& rampGo = GameObject::Create("ramp");
    rampGo.transform().SetLocalPosition({9, 0, 14});
    rampGo.AddComponent<MeshRenderer>(BuildRamp({4, 6, 1.2f}), ramp);

    GameObject& car = BuildTestCar(nullptr);
    car.transform().SetLocalEulerAngles({0, -28, 0});

    auto& camGo = GameObject::Create("camera");
    camGo.SetTag("MainCamera");
    camGo.transform().SetPosition({-4.6f, 1.6f, 4.6f});
    camGo.transform().LookAt({0.4f, 0.62f, 0.0f});
    s.camera = &camGo.AddComponent<Camera>();
    s.camera->fieldOfViewDeg = 38.0f;

    // The label floats behind the car, turned to face the camera (read from its -Z side).
    auto& labelGo = GameObject::Create("label");
    glm::vec3 labelPos(1.2f, 2.55f, -1.5f);
    labelGo.transform().SetPosition(labelPos);
    // The target is the camera's position mirrored through the label, which turns the label's +Z
    // away from the camera and its readable side towards it. The offset is (5.8, 0.95, -6.1), so
    // the target is (7.0, 3.5, -7.6).
    labelGo.transform().LookAt(labelPos + (labelPos - camGo.transform().position()));
    s.label = &labelGo.AddComponent<TextMesh3D>();
    s.label->SetText(kLabelText);
    s.label->color = kLabelColor;
    s.label->characterSizeM = 0.42f;
    s.label->SetPixelsPerLine(96);

    auto& smokeGo = GameObject::Create("smoke");
    smokeGo.transform().SetPosition({-0.9f, 0.25f, -2.6f});
    auto& smoke = smokeGo.AddComponent<ParticleSystem>();
    // Replaces the settings as a whole, so the change of direction has to come after it or it
    // would be lost.
    smoke.settings = ParticleSystem::Smoke();
    smoke.settings.direction = {-0.3f, 0.6f, -1.0f};

    AddUiRect(s.ui, s.panelRect, s.panelColor);
    // Overlaps the panel, so it is added second: drawn in command order it ends up on top.
    AddUiRect(s.ui, s.accentRect, s.accentColor);
    AddUiRect(s.ui, {1080, 40, 160, 110}, Color(0.2f, 0.9f, 0.4f, 0.9f));
    // The rects above are written in 1280x720 pixels, and this tells the reader of the list which
    // screen they are measured against.
    s.ui.screenSize = {1280, 720};
    return s;
}

}  // namespace tv::test
