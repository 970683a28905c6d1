/*
 * Rebuilds a car's saved look on its materials and gives the garage editors the operations to
 * preview and undo changes. Init reads the car's keys in a fixed order: the body finish first,
 * because it decides which of the two decal slots a sticker uses, then the sticker, then the
 * glass. Finishes are cloned from the shared catalogue on first request and remembered in
 * finishes_, which also lets a material be traced back to its list index. Colour picker callbacks
 * write straight into the material worn at that moment and save nothing; the store is changed here
 * only to delete a sticker. The renderers, slot indices and plain paint material must be set
 * before Start runs.
 */
#include "customization/CarCustomization.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/ContentCache.h"
#include "core/CarStats.h"
#include "core/SavedKeys.h"
#include "customization/CarCustomizer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/SavedColor.h"
#include "platform/ui/ColorPicker.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {
namespace {

using content::DecalKind;

// Rounds to the nearest step after clamping: 0.5 becomes 127.5 and so 128, and a channel above 1
// stays at 255.
int Byte(float channel) {
    return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// The car's name for its keys: what the restore copied, else the stats' (editors may ask first).
std::string NameOf(const CarCustomization& look) {
    if (!look.carName.empty()) return look.carName;
    // A stats component ends the search even if its name is empty; the vehicle is asked only when
    // there are no stats.
    if (const CarStats* stats = look.GetComponent<CarStats>()) return stats->carName;
    if (const VehicleController* car = look.GetComponent<VehicleController>()) return car->carName;
    return {};
}

// The saved index under `key` when it is stored and inside a list of `count`; a stored index outside
// the list is logged and read as absent.
bool SavedIndex(const std::string& key, int count, int& index) {
    const PreferenceStore& prefs = Prefs();
    if (!prefs.HasKey(key)) return false;
    // The caller's index is overwritten even when the value is then rejected, so it may be used
    // only after a true result.
    index = prefs.GetInt(key);
    if (index >= 0 && index < count) return true;
    Log::Error("Saved look '{}' is {}, outside the list of {}; it is left out.", key, index, count);
    return false;
}

}  // namespace

ui::ColorPicker* EditorsColorPicker() {
    // TryInstance can come back null where there is no customizer, and the colour buttons then do
    // nothing.
    CarCustomizer* customizer = CarCustomizer::TryInstance();
    return customizer ? customizer->host.colorPicker.get() : nullptr;
}

// Any slot other than 2 is treated as slot 1, here and in DecalColorProperty, so the texture and
// colour names always belong to the same slot.
const char* DecalTextureProperty(int slot) {
    return slot == 2 ? "_2Decal" : "_1Decal";
}

const char* DecalColorProperty(int slot) {
    return slot == 2 ? "_2DecalColor" : "_1DecalColor";
}

// The tint is reset with the texture, so a removed sticker's colour does not stay behind for the
// next one in that slot.
void ClearDecalSlot(Material& m, int slot) {
    m.SetTexture(DecalTextureProperty(slot), nullptr);
    m.SetColor(DecalColorProperty(slot), colors::kWhite);
}

// Channels (1, 0.5, 0, 1) end the line with FF8000FF.
std::string ColorChoiceLogLine(Color c) {
    return fmt::format("You chose the color {:02X}{:02X}{:02X}{:02X}", Byte(c.r), Byte(c.g), Byte(c.b),
                       Byte(c.a));
}

// onFinish also runs once at opening, before the player has picked anything, so it must not be
// taken as a confirmed choice.
void OpenColorPicker(ui::ColorPicker& picker, Color start, const std::string& title,
                     std::function<void(Color)> onChange, std::function<void(Color)> onFinish) {
    picker.gameObject().SetActive(true);
    picker.Open(start, title, std::move(onChange), std::move(onFinish), true);
    // Both callbacks hear the opening colour, as the widget reports it (rounded to 8 bits).
    picker.ReportCurrentColor();
    // onFinish was moved into the picker by Open, so it is reached through the picker's own event.
    picker.onFinished.Invoke(picker.color());
}

// ---------------------------------------------------------------- lists

int CarCustomization::StickerCount() const {
    return content::DecalCatalogue::Get().Count(DecalKind::Sticker);
}
// Stickers are handed out as the catalogue gives them, not cloned per car. StickerIndexOf relies
// on an index giving the same texture object each time.
std::shared_ptr<Texture> CarCustomization::Sticker(int index) const {
    return content::DecalCatalogue::Get().GetTexture(DecalKind::Sticker, index);
}
int CarCustomization::HologramCount() const {
    return content::DecalCatalogue::Get().Count(DecalKind::Hologram);
}
int CarCustomization::CamouflageCount() const {
    return content::DecalCatalogue::Get().Count(DecalKind::Camouflage);
}
int CarCustomization::ProCamouflageCount() const {
    return content::DecalCatalogue::Get().Count(DecalKind::ProCamouflage);
}
std::shared_ptr<Material> CarCustomization::Hologram(int index) {
    return Finish(DecalKind::Hologram, index);
}
std::shared_ptr<Material> CarCustomization::Camouflage(int index) {
    return Finish(DecalKind::Camouflage, index);
}
std::shared_ptr<Material> CarCustomization::ProCamouflage(int index) {
    return Finish(DecalKind::ProCamouflage, index);
}

// Looks in this car's own list first, then in the run-wide cache, and clones the catalogue
// material only if neither has it. Callers get null for an index outside the list or a finish the
// catalogue cannot supply.
std::shared_ptr<Material> CarCustomization::Finish(DecalKind kind, int index) {
    content::DecalCatalogue& catalogue = content::DecalCatalogue::Get();
    if (index < 0 || index >= catalogue.Count(kind)) return nullptr;
    auto& list = finishes_[static_cast<int>(kind)];
    // The list is sized for the whole catalogue at once, with null entries until a finish is asked
    // for, so a position always equals the catalogue index.
    if (list.size() < static_cast<std::size_t>(catalogue.Count(kind))) list.resize(catalogue.Count(kind));
    std::shared_ptr<Material>& slot = list[static_cast<std::size_t>(index)];
    if (slot) return slot;
    const std::string name = NameOf(*this);
    // Kept per car for the run, so the garage's and the drive scene's copies of this car share it.
    const std::string key = fmt::format("finish/{}/{}/{}", name, content::DecalKindName(kind), index);
    // If no material comes back, the slot stays null and the next request asks the cache again.
    slot = content::ContentCache::Get().GetMaterial(key, [&]() -> std::shared_ptr<Material> {
        std::shared_ptr<Material> shared = catalogue.GetFinishMaterial(kind, index);
        if (!shared) return nullptr;
        std::shared_ptr<Material> own = shared->Clone();
        own->name = fmt::format("{}_{}{}", name, content::DecalKindName(kind), index);
        // Both slots are emptied because the clone takes over whatever the catalogue material
        // holds there. This happens only when the copy is made, so stickers put on it later
        // survive further requests.
        for (int s = 1; s <= 2; ++s) {
            ClearDecalSlot(*own, s);
            // A sticker sits where it sits on the plain paint.
            if (tempDefaultBodyMat) {
                own->SetTextureScale(DecalTextureProperty(s),
                                     tempDefaultBodyMat->GetTextureScale(DecalTextureProperty(s)));
            }
        }
        return own;
    });
    return slot;
}

// Compares addresses, not content, so a clone or a look-alike is not found. On false, kind and
// index are left untouched.
bool CarCustomization::FindFinish(const Material* m, DecalKind& kind, int& index) const {
    if (!m) return false;
    for (int k = 0; k < content::kDecalKindCount; ++k) {
        const auto& list = finishes_[k];
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].get() == m) {
                kind = static_cast<DecalKind>(k);
                index = static_cast<int>(i);
                return true;
            }
        }
    }
    return false;
}

int CarCustomization::StickerIndexOf(const Texture* t) const {
    // Without this check, a list entry that has no texture would match a null t.
    if (!t) return -1;
    for (int i = 0; i < StickerCount(); ++i) {
        if (Sticker(i).get() == t) return i;
    }
    return -1;
}

// ---------------------------------------------------------------- restore

void CarCustomization::Start() {
    if (!carGlassMesh) carGlassMesh = carBodyMesh;
    Init();
}

void CarCustomization::Init() {
    // Fixes the name that later key lookups use. NameOf prefers a carName that is already set, so
    // running Init again keeps the first name.
    carName = NameOf(*this);
    if (carName.empty() || !carBodyMesh) {
        Log::Error("CarCustomization on '{}': no car name or body renderer; the saved look is not restored.",
                   gameObject().name());
        return;
    }
    // Repeated from Start because Init is public and can be called without it.
    if (!carGlassMesh) carGlassMesh = carBodyMesh;
    const PreferenceStore& prefs = Prefs();
    const std::string& n = carName;

    // Body finish, first match wins.
    int slot = 1;
    int i = 0;
    // A stored index outside its list falls through to the next kind. With hologram 2 and
    // camouflage 5 both saved, the hologram is worn, and a saved paint colour is applied only when
    // no finish was found.
    if (SavedIndex(keys::PerCar(n, keys::car::kHologramIndex), HologramCount(), i)) {
        ChangeMaterial(Hologram(i));
    } else if (SavedIndex(keys::PerCar(n, keys::car::kCamouflageIndex), CamouflageCount(), i)) {
        ChangeMaterial(Camouflage(i));
        // Stickers on both camouflage kinds use the second decal slot; holograms and plain paint
        // keep slot 1. SavedStickerSlot must give the same answer, or the editor would recolour
        // the wrong slot.
        slot = 2;
    } else if (SavedIndex(keys::PerCar(n, keys::car::kCamouflageProIndex), ProCamouflageCount(), i)) {
        ChangeMaterial(ProCamouflage(i));
        slot = 2;
    } else if (HasSavedColor(prefs, keys::CarBodyColor(n))) {
        if (std::shared_ptr<Material> body = bodyMaterial()) {
            body->SetColorMain(GetSaveColor(keys::CarBodyColor(n)));
            // The clear coat takes the saved gloss; so does "_Metallic", which the editor previewed and
            // sold, so the car comes back as it was bought.
            const float gloss = prefs.GetFloat(keys::PerCar(n, keys::car::kBodyGloss));
            body->SetFloat("_Highlight", gloss);
            body->SetFloat("_Metallic", gloss);
        }
    }

    // Sticker, on the finish's slot; the other slot is left alone.
    if (std::shared_ptr<Material> body = bodyMaterial()) {
        // The body material was fetched again after the finish change, so the sticker goes on the
        // finish now worn and not on the paint it replaced.
        if (SavedIndex(keys::PerCar(n, keys::car::kStickerIndex), StickerCount(), i)) {
            body->SetTexture(DecalTextureProperty(slot), Sticker(i));
            // A sticker saved without its colour shows black.
            body->SetColor(DecalColorProperty(slot),
                           LoadColor(prefs, keys::CarStickerColor(n), colors::kBlack));
            const float location =
                static_cast<float>(prefs.GetInt(keys::PerCar(n, keys::car::kStickerLocation)));
            // The location scales the offset: with stickerPos (0.25, 0), 1 gives (0.25, 0), -1
            // gives (-0.25, 0) and 0 gives no shift.
            body->SetTextureOffset(DecalTextureProperty(slot), stickerPos * location);
        } else {
            // The materials outlive the scene, so a sticker that was previewed but not saved would
            // still show without this.
            ClearDecalSlot(*body, slot);
        }
    }

    // Glass.
    if (HasSavedColor(prefs, keys::CarGlassColor(n))) {
        if (std::shared_ptr<Material> glass = glassMaterial()) {
            glass->SetColorMain(GetSaveColor(keys::CarGlassColor(n)));
            // "_Metallic" is the tint's darkness the editor sold; without it a bought dark tint came back at
            // the car's own darkness with a stronger reflection.
            const float tint = prefs.GetFloat(keys::PerCar(n, keys::car::kGlassSpecular));
            // One saved number drives both properties, and it is read only when a glass colour is
            // saved too.
            glass->SetFloat("_Specular", tint);
            glass->SetFloat("_Metallic", tint);
        }
    }
}

// ---------------------------------------------------------------- material operations

void CarCustomization::ChangeMaterial(const std::shared_ptr<Material>& mat) {
    // A null material is ignored, so a finish that could not be made leaves the current one on the
    // car.
    if (!carBodyMesh || !mat || bodyIndex < 0) return;
    tempMats = carBodyMesh->materials();
    const auto slot = static_cast<std::size_t>(bodyIndex);
    // A renderer with too few slots is padded with the new material: with one slot and bodyIndex
    // 2, the list grows to three and slots 1 and 2 both hold mat.
    if (tempMats.size() <= slot) tempMats.resize(slot + 1, mat);
    tempMats[slot] = mat;
    // tempMats is a copy of the renderer's list; the change takes effect only when the whole list
    // is handed back.
    carBodyMesh->SetMaterials(tempMats);
}

// Saved finish keys are not touched, so the next Init puts a saved finish back on.
void CarCustomization::SetDefaultCarBodyMaterial() {
    ChangeMaterial(tempDefaultBodyMat);
}

// An absent colour comes back as opaque black, the same as a saved black; CheckColor tells the two
// apart.
Color CarCustomization::GetSaveColor(const std::string& key) const {
    return LoadColor(Prefs(), key, Color(0, 0, 0, 1));
}

bool CarCustomization::CheckColor(const std::string& key) const {
    return HasSavedColor(Prefs(), key);
}

namespace {
void DeleteStickerKeys(const std::string& n) {
    PreferenceStore& prefs = Prefs();
    // Index and colour are deleted in one transaction, so neither is left without the other. The
    // saved location stays, and Init reads it only when a sticker index is stored.
    PreferenceStore::Transaction t = prefs.BeginTransaction();
    prefs.DeleteKey(keys::PerCar(n, keys::car::kStickerIndex));
    DeleteSavedColor(prefs, keys::CarStickerColor(n));
}
}  // namespace

void CarCustomization::DeleteDefaultMaterialSticker() {
    // Acts on the paint material directly, so it also works while the car is wearing a finish.
    // Plain paint carries its sticker in slot 1.
    if (tempDefaultBodyMat) ClearDecalSlot(*tempDefaultBodyMat, 1);
    DeleteStickerKeys(NameOf(*this));
}

void CarCustomization::DeleteNotDefultSticker() {
    const std::string n = NameOf(*this);
    int i = 0;
    if (SavedIndex(keys::PerCar(n, keys::car::kCamouflageIndex), CamouflageCount(), i)) {
        ClearDecalSlot(*Camouflage(i), 2);
    } else if (SavedIndex(keys::PerCar(n, keys::car::kCamouflageProIndex), ProCamouflageCount(), i)) {
        ClearDecalSlot(*ProCamouflage(i), 2);
    } else if (SavedIndex(keys::PerCar(n, keys::car::kHologramIndex), HologramCount(), i)) {
        ClearDecalSlot(*Hologram(i), 1);
    }
    // Runs whether or not a saved finish was found, so the sticker will not return on the next
    // restore.
    DeleteStickerKeys(n);
}

// Gives the material worn now, not the plain paint; callers change it in place and must allow for
// null.
std::shared_ptr<Material> CarCustomization::bodyMaterial() const {
    if (!carBodyMesh || bodyIndex < 0) return nullptr;
    return carBodyMesh->material(static_cast<std::size_t>(bodyIndex));
}

std::shared_ptr<Material> CarCustomization::glassMaterial() const {
    // Falls back to the body renderer by itself, so it also works before Start has filled
    // carGlassMesh.
    MeshRenderer* glass = carGlassMesh ? carGlassMesh.get() : carBodyMesh.get();
    if (!glass || glassIndex < 0) return nullptr;
    return glass->material(static_cast<std::size_t>(glassIndex));
}

int CarCustomization::SavedStickerSlot() const {
    // The restore's order: a hologram wins over a camouflage stored beside it.
    const std::string n = NameOf(*this);
    const PreferenceStore& prefs = Prefs();
    // The same test as SavedIndex but without the log line. A hologram index outside its list does
    // not count, so a valid camouflage beside it gives slot 2.
    auto valid = [&](const char* suffix, int count) {
        const std::string key = keys::PerCar(n, suffix);
        if (!prefs.HasKey(key)) return false;
        const int i = prefs.GetInt(key);
        return i >= 0 && i < count;
    };
    if (valid(keys::car::kHologramIndex, HologramCount())) return 1;
    if (valid(keys::car::kCamouflageIndex, CamouflageCount()) ||
        valid(keys::car::kCamouflageProIndex, ProCamouflageCount()))
        return 2;
    return 1;
}

// ---------------------------------------------------------------- colour picker

void CarCustomization::ChooseCarBodyColorButtonClick() {
    ui::ColorPicker* picker = EditorsColorPicker();
    std::shared_ptr<Material> body = bodyMaterial();
    if (!picker || !body) return;
    // The picker starts from the current colour and reports it back at once in 8-bit steps, so
    // merely opening it can shift a channel slightly: 0.35 becomes 89/255, about 0.349.
    OpenColorPicker(*picker, body->color(), "Choose the car body's color!",
                    LiveColor(this, &CarCustomization::SetColorCarBody), &CarCustomization::ColorFinished);
}

void CarCustomization::ChooseCarGlassColorButtonClick() {
    ui::ColorPicker* picker = EditorsColorPicker();
    std::shared_ptr<Material> glass = glassMaterial();
    if (!picker || !glass) return;
    OpenColorPicker(*picker, glass->color(), "Choose the car glass's color!",
                    LiveColor(this, &CarCustomization::SetColorGlass), &CarCustomization::ColorFinished);
}

void CarCustomization::ChooseCarStickerButtonClick() {
    ui::ColorPicker* picker = EditorsColorPicker();
    std::shared_ptr<Material> body = bodyMaterial();
    if (!picker || !body) return;
    // The slot is settled when the picker opens, and the callback keeps to it for the whole pick,
    // even if the finish changes meanwhile.
    const int slot = SavedStickerSlot();
    OpenColorPicker(*picker, body->GetColor(DecalColorProperty(slot)), "Choose the car sticker's color!",
                    LiveColor(this, slot == 2 ? &CarCustomization::SetColorCarStickerCMF
                                              : &CarCustomization::SetColorCarSticker),
                    &CarCustomization::ColorFinished);
}

// The material is looked up on each call, so a colour reported after a finish change lands on the
// finish now worn.
void CarCustomization::SetColorCarBody(Color c) {
    if (std::shared_ptr<Material> body = bodyMaterial()) body->SetColorMain(c);
}
void CarCustomization::SetColorGlass(Color c) {
    if (std::shared_ptr<Material> glass = glassMaterial()) glass->SetColorMain(c);
}
void CarCustomization::SetColorCarSticker(Color c) {
    if (std::shared_ptr<Material> body = bodyMaterial()) body->SetColor("_1DecalColor", c);
}
// The slot 2 counterpart of SetColorCarSticker, used while a camouflage or pro camouflage is
// saved.
void CarCustomization::SetColorCarStickerCMF(Color c) {
    if (std::shared_ptr<Material> body = bodyMaterial()) body->SetColor("_2DecalColor", c);
}
// Static and bound to no car, so the picker can hold it without the LiveColor guard. It also logs
// the opening colour, since OpenColorPicker fires the finish event at once.
void CarCustomization::ColorFinished(Color c) {
    Log::InfoLine(ColorChoiceLogLine(c));
}

}  // namespace tv
