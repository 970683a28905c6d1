// Placeholder definitions; the real ones replace this file.
#include "customization/CarCustomization.h"

namespace tv {

int CarCustomization::StickerCount() const {
    return 0;
}
std::shared_ptr<Texture> CarCustomization::Sticker(int /*index*/) const {
    return {};
}
int CarCustomization::HologramCount() const {
    return 0;
}
int CarCustomization::CamouflageCount() const {
    return 0;
}
int CarCustomization::ProCamouflageCount() const {
    return 0;
}
std::shared_ptr<Material> CarCustomization::Hologram(int /*index*/) {
    return {};
}
std::shared_ptr<Material> CarCustomization::Camouflage(int /*index*/) {
    return {};
}
std::shared_ptr<Material> CarCustomization::ProCamouflage(int /*index*/) {
    return {};
}
void CarCustomization::Start() {}
void CarCustomization::Init() {}
void CarCustomization::ChangeMaterial(const std::shared_ptr<Material>& /*mat*/) {}
void CarCustomization::SetDefaultCarBodyMaterial() {}
Color CarCustomization::GetSaveColor(const std::string& /*key*/) const {
    return {};
}
bool CarCustomization::CheckColor(const std::string& /*key*/) const {
    return false;
}
void CarCustomization::DeleteDefaultMaterialSticker() {}
void CarCustomization::DeleteNotDefultSticker() {}
void CarCustomization::ChooseCarBodyColorButtonClick() {}
void CarCustomization::ChooseCarGlassColorButtonClick() {}
void CarCustomization::ChooseCarStickerButtonClick() {}
void CarCustomization::SetColorCarBody(Color /*c*/) {}
void CarCustomization::SetColorGlass(Color /*c*/) {}
void CarCustomization::SetColorCarSticker(Color /*c*/) {}
void CarCustomization::SetColorCarStickerCMF(Color /*c*/) {}
void CarCustomization::ColorFinished(Color /*c*/) {}
std::shared_ptr<Material> CarCustomization::bodyMaterial() const {
    return {};
}
std::shared_ptr<Material> CarCustomization::glassMaterial() const {
    return {};
}
int CarCustomization::SavedStickerSlot() const {
    return 0;
}
std::shared_ptr<Material> CarCustomization::Finish(content::DecalKind /*kind*/, int /*index*/) {
    return {};
}
const char* DecalTextureProperty(int /*slot*/) {
    return nullptr;
}
const char* DecalColorProperty(int /*slot*/) {
    return nullptr;
}
void ClearDecalSlot(Material& /*m*/, int /*slot*/) {}
std::string ColorChoiceLogLine(Color /*c*/) {
    return {};
}

}  // namespace tv
