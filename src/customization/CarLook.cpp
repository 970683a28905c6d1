/*
 * Gives a catalogue car its look components and reads the finished look back as one line of text.
 * AddCarLookComponents hands the built model's meshes, materials and wheel fits to
 * CarCustomization and CarWheels and sets up the rim list, with the stock rim first. DescribeLook
 * goes the other way: it asks the live materials and wheels what they show and does not consult
 * the saved values, so its text follows previews as well as purchases.
 */
#include "customization/CarLook.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/ContentCache.h"
#include "content/Rims.h"
#include "core/CarStats.h"
#include "customization/CarCustomization.h"
#include "customization/CarWheels.h"
#include "customization/RimList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/TextMesh3D.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace tv {
namespace {

// The body's decal mapping is centred mid-car at door height (content/CarModel.cpp, 0.7 m stickers):
// this puts a sticker 0.4 m ahead of the middle at location +1 (the front door) and as far behind at -1.
constexpr glm::vec2 kStickerPos{0.4f / 0.7f, 0.0f};
// What the rims on sale wear until the player paints them.
constexpr Color kCustomRimsColor{0.5f, 0.5f, 0.5f, 1.0f};

// Clamps before scaling, so an out-of-range channel cannot spill into a third hex digit. Rounding
// is to the nearest value: 0.5 * 255 = 127.5 becomes 128, and a mid-grey prints as #808080.
int Byte(float channel) {
    return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
std::string Rgb(Color c) {
    return fmt::format("#{:02X}{:02X}{:02X}", Byte(c.r), Byte(c.g), Byte(c.b));
}
std::string Rgba(Color c) {
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
}
std::string IndexOrDash(bool present, int index) {
    return present ? std::to_string(index) : std::string("-");
}

}  // namespace

void AddCarLookComponents(GameObject& root, const content::CarDescription& car,
                          const content::CarModelParts& parts) {
    CarCustomization& look = root.AddComponent<CarCustomization>();
    look.carBodyMesh = parts.body;
    look.carGlassMesh = parts.glass;
    look.bodyIndex = content::kBodyPaintSlot;
    look.glassIndex = content::kGlassSlot;
    look.stickerPos = kStickerPos;
    // The plain paint is kept apart from whatever the body wears, which lets DescribeLook report
    // the paint even under a finish.
    look.tempDefaultBodyMat = parts.paint;

    CarWheels& wheels = root.AddComponent<CarWheels>();
    // Entry 0 is the car's own rim at price 0, and the rims on sale follow from entry 1. Both
    // lists must grow together, because CarWheels uses one index for design and price.
    wheels.wheels = {parts.rimIndex};
    wheels.wheelRimsPrices = {0};
    for (const RimOnSale& rim : RimsOnSale()) {
        wheels.wheels.push_back(rim.design);
        wheels.wheelRimsPrices.push_back(rim.price);
    }
    wheels.wheelSelectedIndex = 0;
    wheels.wheelScale = car.rimScale;
    wheels.offRoadWheel = car.offRoad;
    wheels.defaultRimsColor = car.colors.rim;
    wheels.defaultCaliperColor = car.colors.caliper;
    wheels.frontFit = parts.frontWheel;
    wheels.rearFit = parts.rearWheel;
    wheels.defaultWheelRimsMaterial = parts.rimMaterial;
    // One plain material for every rim on sale, the car's own for the run like its other materials.
    wheels.notdefaultWheelRimsMaterial = content::ContentCache::Get().GetMaterial(
        "car/" + car.name + "/rimCustom",
        [&] { return content::CreateRimMaterial(car.name + "_RimCustom", kCustomRimsColor); });
    // The car begins on its stock rim, so the active material has to be the stock one, in step
    // with wheelSelectedIndex 0.
    wheels.activeWheelRimsMaterial = parts.rimMaterial;
    wheels.activeCaliperMaterial = parts.caliperMaterial;
    wheels.carName = car.name;
}

std::string DescribeLook(VehicleController& car) {
    CarCustomization* look = car.GetComponent<CarCustomization>();
    CarWheels* wheels = car.GetComponent<CarWheels>();
    if (!look || !wheels) return {};

    const std::shared_ptr<Material> body = look->bodyMaterial();
    // The paint falls back to the body material when no separate paint is kept.
    const std::shared_ptr<Material> paint = look->tempDefaultBodyMat ? look->tempDefaultBodyMat : body;
    const std::shared_ptr<Material> glass = look->glassMaterial();

    content::DecalKind kind = content::DecalKind::Sticker;
    int finish = -1;
    const bool hasFinish = look->FindFinish(body.get(), kind, finish);
    // The body wears one finish at most, so at least two of the three finish fields print "-".
    // With pro camouflage 22 on the car, only proCamouflage shows a number.
    auto finishOf = [&](content::DecalKind k) { return IndexOrDash(hasFinish && kind == k, finish); };

    // The sticker: whichever decal slot of the body material holds one of the stickers.
    int sticker = -1, slot = 0;
    // Slots 1 and 2 are tried in order and the first match ends the search. A car without a body
    // material skips the loop, so a found sticker guarantees that body is not null below.
    for (int s = 1; s <= 2 && body && sticker < 0; ++s) {
        sticker = look->StickerIndexOf(body->GetTexture(DecalTextureProperty(s)).get());
        if (sticker >= 0) slot = s;
    }
    std::string location = "-", stickerColor = "-";
    if (sticker >= 0) {
        // The texture offset tells the place: stickerPos itself means location 1, its negative
        // means -1, and another offset prints 0. The comparison is exact, so the offset must have
        // been set from stickerPos unchanged.
        const glm::vec2 offset = body->GetTextureOffset(DecalTextureProperty(slot));
        if (offset == look->stickerPos)
            location = "1";
        else if (offset == -look->stickerPos)
            location = "-1";
        else
            location = "0";
        stickerColor = Rgb(body->GetColor(DecalColorProperty(slot)));
    }

    const std::shared_ptr<Material> rims = wheels->mountedRimsMaterial();
    content::DecalKind rimKind = content::DecalKind::Sticker;
    int proWheel = -1;
    // FindFinish can also recognise other kinds of finish; on rims only a pro camouflage counts.
    const bool rimFinish =
        look->FindFinish(rims.get(), rimKind, proWheel) && rimKind == content::DecalKind::ProCamouflage;

    // Wheels 0 and 1 are the front pair, so 0 and 2 stand for their axles.
    const VehicleWheel* front = car.wheel(0);
    const VehicleWheel* rear = car.wheel(2);
    const CarStats* stats = car.GetComponent<CarStats>();
    const TextMesh3D* plate = stats ? stats->numberPlate.get() : nullptr;

    return fmt::format(
        "paint={} gloss={:.2f} glass={} tint={:.2f} sticker={} slot={} location={} stickerColor={} "
        "camouflage={} hologram={} proCamouflage={} rim={} rimColor={} caliperColor={} proWheel={} "
        "frontCamber={:.2f} rearCamber={:.2f} frontRide={:.2f} rearRide={:.2f} plate={}",
        paint ? Rgb(paint->color()) : "-", paint ? paint->GetFloat("_Metallic") : 0.0f,
        glass ? Rgba(glass->color()) : "-", glass ? glass->GetFloat("_Metallic") : 0.0f,
        IndexOrDash(sticker >= 0, sticker), IndexOrDash(sticker >= 0, slot), location, stickerColor,
        finishOf(content::DecalKind::Camouflage), finishOf(content::DecalKind::Hologram),
        finishOf(content::DecalKind::ProCamouflage), wheels->mountedEntry(), rims ? Rgb(rims->color()) : "-",
        wheels->activeCaliperMaterial ? Rgb(wheels->activeCaliperMaterial->color()) : "-",
        IndexOrDash(rimFinish, proWheel), front ? front->camber : 0.0f, rear ? rear->camber : 0.0f,
        front ? front->suspensionSpring.targetPosition : 0.0f,
        rear ? rear->suspensionSpring.targetPosition : 0.0f,
        plate ? Log::Escape(plate->text()) : std::string("-"));
}

}  // namespace tv
