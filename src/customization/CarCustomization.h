#pragma once
// The look of one car: its body and glass renderers, the finishes it can wear (holograms, camouflages,
// pro camouflages) and the stickers it can carry, and the restore of the saved look before the car's
// first frame (garage showroom and driving scenes alike). The editors change the materials through it.
//
// Materials are the car's own for the whole run (CarModel keeps them per car name), so a preview or a
// purchase shows on every copy of the car and survives scene loads. Finish materials are per car too:
// each car gets its own copy of a finish on first use, so one car's sticker never lands on another car
// that wears the same camouflage.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "content/Decals.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace tv {

namespace ui {
class ColorPicker;
}

class CarCustomization : public Component {
  public:
    // Scene data, set by whoever assembles the car (CarSetup).
    Ref<MeshRenderer> carBodyMesh;
    Ref<MeshRenderer> carGlassMesh;  // empty: the body renderer is used
    int bodyIndex = 0;
    int glassIndex = 0;
    glm::vec2 stickerPos{0.0f, 0.0f};  // texture offset of the sticker at location +1; -1 negates it

    std::string carName;  // copied from CarStats.carName when the restore runs
    std::vector<std::shared_ptr<Material>> tempMats;
    // The plain paint material: what the body slot held when the car was assembled.
    std::shared_ptr<Material> tempDefaultBodyMat;

    // The lists (same content and order on every car and in the customizer). Materials are made on
    // first request, this car's own copy; null outside the list.
    int StickerCount() const;
    std::shared_ptr<Texture> Sticker(int index) const;
    int HologramCount() const;
    int CamouflageCount() const;
    int ProCamouflageCount() const;
    std::shared_ptr<Material> Hologram(int index);
    std::shared_ptr<Material> Camouflage(int index);
    std::shared_ptr<Material> ProCamouflage(int index);

    void Start() override;  // fills carGlassMesh when empty, then Init()

    void Init();  // restore the saved look
    void ChangeMaterial(const std::shared_ptr<Material>& mat);
    void SetDefaultCarBodyMaterial();
    Color GetSaveColor(const std::string& key) const;
    bool CheckColor(const std::string& key) const;
    void DeleteDefaultMaterialSticker();
    void DeleteNotDefultSticker();

    // Colour picker entry points (the picker is the customizer's colorPicker; nothing without one).
    void ChooseCarBodyColorButtonClick();
    void ChooseCarGlassColorButtonClick();
    void ChooseCarStickerButtonClick();
    void SetColorCarBody(Color c);
    void SetColorGlass(Color c);
    void SetColorCarSticker(Color c);
    void SetColorCarStickerCMF(Color c);
    static void ColorFinished(Color c);

    // The material in the body slot now, and the glass material (slot glassIndex of carGlassMesh).
    std::shared_ptr<Material> bodyMaterial() const;
    std::shared_ptr<Material> glassMaterial() const;
    // The decal slot (1 or 2) a sticker goes in, from the saved keys: 2 under a camouflage or pro
    // camouflage, 1 otherwise.
    int SavedStickerSlot() const;
    // Which of this car's finishes `m` is (only those made so far); false for any other material.
    bool FindFinish(const Material* m, content::DecalKind& kind, int& index) const;
    // The sticker list index of texture t, or -1.
    int StickerIndexOf(const Texture* t) const;

  private:
    std::shared_ptr<Material> Finish(content::DecalKind kind, int index);
    std::vector<std::shared_ptr<Material>> finishes_[content::kDecalKindCount];
};

// Decal slot property names: slot 1 "_1Decal" / "_1DecalColor", slot 2 "_2Decal" / "_2DecalColor".
const char* DecalTextureProperty(int slot);
const char* DecalColorProperty(int slot);
// Empties a decal slot: no texture, tint white.
void ClearDecalSlot(Material& m, int slot);
// "You chose the color RRGGBBAA" (upper-case hex of the 8-bit channels).
std::string ColorChoiceLogLine(Color c);
// The garage editors' colour picker; null without one (a driving scene).
ui::ColorPicker* EditorsColorPicker();
// Starts a pick on the look item: activates the picker's object, opens it with alpha editing on, then
// reports the opening colour to both callbacks at once.
void OpenColorPicker(ui::ColorPicker& picker, Color start, const std::string& title,
                     std::function<void(Color)> onChange, std::function<void(Color)> onFinish);
// A picker callback calling `set` on `self` for as long as self lives (the picker outlives cars).
template <class T>
std::function<void(Color)> LiveColor(T* self, void (T::*set)(Color)) {
    return [ref = Ref<T>(self), set](Color c) {
        if (T* s = ref.get()) (s->*set)(c);
    };
}

}  // namespace tv
