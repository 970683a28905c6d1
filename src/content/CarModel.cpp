/*
 * Assembles a complete car under a given root object from a catalogue description. BuildCarModel
 * derives one CarShape, lets the part builders fill separate surface builders for body, glass,
 * lamps and interior, and turns each of those into a child renderer. The steering wheel, eye
 * point, plates and wheels are then placed from the same shape and description, which keeps them
 * lined up with the shell. Materials, and the meshes that do not vary between cars, come from
 * ContentCache by key, so builds that use the same key share one instance and show the same edits.
 */
#include "content/CarModel.h"

#include <glm/gtc/constants.hpp>

#include "content/CarParts.h"
#include "content/ContentCache.h"
#include "content/Rims.h"

namespace tv::content {
namespace {

// Rim design handed to MountRim for the spare, whatever stock rim the road wheels wear.
constexpr int kSpareRim = 4;
// A sticker's side on the car, in metres.
constexpr float kStickerSizeM = 0.7f;
// Indexed by WheelPosition, so the order must match that enum.
constexpr const char* kWheelNames[4] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};

// Rim radius as a share of the wheel radius; a larger share leaves a thinner tyre wall. A 0.34 m
// wheel gets a 0.34 * 0.66 = 0.224 m rim on a sedan, but only 0.184 m on an off-roader at 0.54.
// Sedan, coupe and muscle take the default.
float RimRatio(const CarDescription& car) {
    switch (car.bodyStyle) {
        case BodyStyle::Hatchback:
            return 0.62f;
        case BodyStyle::Sports:
            return 0.72f;
        case BodyStyle::Supercar:
            return 0.74f;
        case BodyStyle::Pickup:
            return 0.58f;
        case BodyStyle::Offroad:
            return 0.54f;
        default:
            return 0.66f;
    }
}

// Neither key holds a car name, so cars share one head lamp and one tail lamp material. Changing a
// colour for one car changes it for the others.
std::shared_ptr<Material> LampMaterial(bool head) {
    return ContentCache::Get().GetMaterial(head ? "lamp/head" : "lamp/tail", [head] {
        auto m = Material::Create(ShaderKind::Lit, head ? "HeadLamp" : "TailLamp");
        m->SetColorMain(head ? Color(1.0f, 0.98f, 0.92f, 1) : Color(0.75f, 0.04f, 0.04f, 1));
        m->SetColor("_EmissionColor", head ? Color(0.95f, 0.93f, 0.85f, 1) : Color(0.85f, 0.04f, 0.03f, 1));
        m->SetFloat("_Glossiness", 0.9f);
        return m;
    });
}

std::shared_ptr<Material> PlateMaterial() {
    return ContentCache::Get().GetMaterial("plate", [] {
        auto m = Material::Create(ShaderKind::Lit, "NumberPlate");
        m->SetFloat("_Glossiness", 0.3f);
        return m;
    });
}

std::shared_ptr<Mesh> PlateMesh() {
    return ContentCache::Get().GetMesh("plate", [] {
        SurfaceBuilder s;
        s.SetColor({0.1f, 0.1f, 0.12f, 1});
        // The dark backing spans z 0.004 to 0.011 and the smaller light panel 0.003 to 0.007. The
        // panel therefore stands 1 mm proud towards -Z, the side the text is read from, and leaves
        // a dark border about a centimetre wide, while both stay behind z = 0.
        s.Box({0, 0, 0.0075f}, {0.54f, 0.13f, 0.007f});
        s.SetColor({0.96f, 0.96f, 0.93f, 1});
        s.Box({0, 0, 0.005f}, {0.515f, 0.11f, 0.004f});
        return s.Build("plate");
    });
}

std::shared_ptr<Material> MakeMaterial(ShaderKind kind, const std::string& name, Color color, float gloss) {
    auto m = Material::Create(kind, name);
    m->SetColorMain(color);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// The order of the materials decides which mesh slot each one covers, so it must follow the slot
// constants used while the mesh was built.
MeshRenderer& Renderer(GameObject& root, const char* name, std::shared_ptr<Mesh> mesh,
                       std::vector<std::shared_ptr<Material>> materials) {
    GameObject& g = GameObject::Create(name, &root.transform());
    auto& r = g.AddComponent<MeshRenderer>();
    r.SetMesh(std::move(mesh));
    r.SetMaterials(std::move(materials));
    return r;
}

Ref<TextMesh3D> NumberPlate(GameObject& root, const char* name, glm::vec3 position, bool front) {
    GameObject& g = GameObject::Create(name, &root.transform());
    g.transform().SetLocalPosition(position);
    // Text reads from its object's -Z side: the front plate turns to face forwards.
    if (front) g.transform().SetLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    auto& text = g.AddComponent<TextMesh3D>();
    text.SetText(kDefaultPlateText);
    text.characterSizeM = 0.085f;
    text.color = {0.06f, 0.07f, 0.1f, 1};
    // The plate hangs under the text object, so the half turn of the front plate carries both
    // together.
    GameObject& plate = GameObject::Create("plate", &g.transform());
    plate.AddComponent<MeshRenderer>(PlateMesh(), PlateMaterial());
    return Ref<TextMesh3D>(text);
}

}  // namespace

// An index out of range is clamped, so -1 gives "wheelFL" and 7 gives "wheelRR".
const char* WheelName(int wheel) {
    return kWheelNames[std::clamp(wheel, 0, 3)];
}

// The height equals the wheel radius, which puts the tyre's lowest point at y = 0. With a 1.5 m
// track and a 2.6 m wheelbase, the front left wheel sits at x = -0.75, z = 1.3.
glm::vec3 WheelPositionOf(const CarDescription& car, WheelPosition wheel) {
    const CarDimensions& d = car.dimensions;
    float x = (wheel == kFrontLeft || wheel == kRearLeft ? -0.5f : 0.5f) * d.trackM;
    float z = (wheel == kFrontLeft || wheel == kFrontRight ? 0.5f : -0.5f) * d.wheelbaseM;
    return {x, d.wheelRadiusM, z};
}

// Sizes are the same at all four corners; only rightSide depends on the position.
WheelFit WheelFitOf(const CarDescription& car, WheelPosition wheel) {
    WheelFit w;
    w.radiusM = car.dimensions.wheelRadiusM;
    w.widthM = car.dimensions.wheelWidthM;
    w.rimRadiusM = w.radiusM * RimRatio(car);
    w.rimScale = 1.0f;  // the stock rim fits its tyre; rimScale applies to catalogue rims
    w.offRoadTyre = car.offRoad;
    w.rightSide = wheel == kFrontRight || wheel == kRearRight;
    return w;
}

// Adds children to root without removing any that are there, so a rebuild needs an empty root.
CarModelParts BuildCarModel(const CarDescription& car, GameObject& root) {
    const CarShape shape = MakeCarShape(car);
    CarModelParts parts;
    parts.rimIndex = std::clamp(car.stockRim, 0, RimDesignCount() - 1);

    // The car's materials are its own for the whole run: a second build (the drive scene, the next
    // garage visit) wears what the garage last put on them.
    ContentCache& cache = ContentCache::Get();
    // The name alone tells one car's materials from another's. The colours in the description
    // count only when a material is first created; a later build under the same name gets the
    // existing one.
    const std::string key = "car/" + car.name + "/";
    parts.paint = cache.GetMaterial(key + "paint", [&] {
        auto m = Material::Create(ShaderKind::CarPaint, car.name);
        m->SetColorMain(car.colors.body);
        for (const char* slot : {"_1Decal", "_2Decal"}) {
            m->SetTextureScale(slot, {shape.length / kStickerSizeM, shape.height / kStickerSizeM});
        }
        return m;
    });
    parts.trim = cache.GetMaterial(key + "trim", [&] {
        return MakeMaterial(ShaderKind::Lit, car.name + "_Trim", car.colors.secondary, 0.45f);
    });
    parts.glassMaterial = cache.GetMaterial(key + "glass", [&] {
        auto m = Material::Create(ShaderKind::Glass, car.name + "_Glass");
        m->SetColorMain(car.colors.glass);
        m->doubleSided = true;
        return m;
    });
    parts.interiorMaterial = cache.GetMaterial(key + "interior", [&] {
        return MakeMaterial(ShaderKind::Lit, car.name + "_Interior", car.colors.interior, 0.25f);
    });
    parts.rimMaterial =
        cache.GetMaterial(key + "rim", [&] { return CreateRimMaterial(car.name + "_Rim", car.colors.rim); });
    parts.caliperMaterial = cache.GetMaterial(
        key + "caliper", [&] { return CreateCaliperMaterial(car.name + "_Caliper", car.colors.caliper); });

    SurfaceBuilder body(kBodySlots), glass(1), lamps(kLampSlots), interior(1);
    // A decal of scale (length, height) / kStickerSizeM and offset (0, 0) is centred mid-car at door
    // height, so the sticker's offset and its negation put it as far ahead as behind. Images have their
    // first row on top and read left to right on the car's right side (u grows towards the tail).
    const float length = shape.length, height = shape.height;
    const float doorY = 0.5f * (shape.sillY + shape.beltY);
    // Together with the decal scale this cancels length and height: u becomes (0.35 - z) / 0.7,
    // which runs from 0 at z = 0.35 to 1 at z = -0.35, and v is 0 at 0.35 m above doorY. The
    // sticker thus keeps its 0.7 m size on a car of any length.
    body.SetUvProjection([=](glm::vec3 p) {
        return glm::vec2((0.5f * kStickerSizeM - p.z) / length,
                         (doorY + 0.5f * kStickerSizeM - p.y) / height);
    });
    BuildLowerBody(shape, body);
    BuildCabin(shape, body, glass);
    BuildBodyDetails(shape, body, lamps);
    BuildInterior(shape, interior);

    // Paint then trim, as kPaintSlot and kTrimSlot number them.
    parts.body = Renderer(root, "body", body.Build(car.name + "_body"), {parts.paint, parts.trim});
    parts.glass = Renderer(root, "glass", glass.Build(car.name + "_glass", 30.0f), {parts.glassMaterial});
    parts.glass->castShadows = false;
    parts.lamps =
        Renderer(root, "lamps", lamps.Build(car.name + "_lamps"), {LampMaterial(true), LampMaterial(false)});
    parts.interior =
        Renderer(root, "interior", interior.Build(car.name + "_interior"), {parts.interiorMaterial});

    GameObject& wheel = GameObject::Create("steeringWheel", &parts.interior->gameObject().transform());
    wheel.transform().SetLocalPosition(SteeringWheelPosition(shape));
    wheel.transform().SetLocalEulerAngles({SteeringWheelTiltDeg(shape), 0, 0});
    // The wheel mesh has fixed dimensions, so one cached copy serves cars of all sizes. It wears
    // the interior material and follows that material's colour.
    wheel.AddComponent<MeshRenderer>(ContentCache::Get().GetMesh("steeringWheel", &BuildSteeringWheelMesh),
                                     parts.interiorMaterial);
    parts.steeringWheel = Ref<GameObject>(wheel);
    // Where the interior camera sits, looking along the car.
    GameObject& eye = GameObject::Create(kInteriorCameraName, &root.transform());
    eye.transform().SetLocalPosition(DriverEyePosition(shape));

    parts.numberPlateFront = NumberPlate(root, "numberPlateFront", PlatePosition(shape, true), true);
    parts.numberPlateBack = NumberPlate(root, "numberPlateBack", PlatePosition(shape, false), false);

    WheelMaterials wheelMaterials{parts.rimMaterial, parts.caliperMaterial};
    parts.frontWheel = WheelFitOf(car, kFrontLeft);
    parts.rearWheel = WheelFitOf(car, kRearLeft);
    for (int i = 0; i < 4; ++i) {
        auto pos = static_cast<WheelPosition>(i);
        GameObject& w = BuildWheel(root.transform(), kWheelNames[i], WheelPositionOf(car, pos),
                                   WheelFitOf(car, pos), parts.rimIndex, wheelMaterials);
        parts.wheels[i] = Ref<GameObject>(w);
        // The result of Find is used at once, so BuildWheel must give each wheel a child named
        // "caliper".
        parts.calipers[i] = Ref<GameObject>(w.transform().Find("caliper")->gameObject());
    }

    if (shape.spareWheel) {
        GameObject& spare = GameObject::Create("spareWheel", &root.transform());
        float r = car.dimensions.wheelRadiusM * 0.92f;
        // MakeCarShape keeps 0.30 m free behind an off-roader's shell. The spare's centre lies in
        // the middle of that gap, and the 0.26 m width cap below leaves 2 cm on either side of it.
        spare.transform().SetLocalPosition({0, shape.beltY - 0.04f, shape.bodyRear - 0.15f});
        // The rim's face (-X) looks backwards.
        spare.transform().SetLocalRotation(glm::angleAxis(-glm::half_pi<float>(), glm::vec3(0, 1, 0)));
        WheelFit fit = parts.rearWheel;
        fit.radiusM = r;
        // Derived again from the reduced radius to keep the style's proportions: a 0.38 m wheel
        // gives a 0.35 m spare with a 0.189 m rim.
        fit.rimRadiusM = r * RimRatio(car);
        fit.widthM = std::min(fit.widthM, 0.26f);
        // Spares ride on a plain steel rim.
        MountRim(spare.transform(), kSpareRim, fit, parts.rimMaterial);
    }
    return parts;
}

}  // namespace tv::content
