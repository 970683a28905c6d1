/*
 * Stores named colours, floats and texture slots in three separate maps, and fills in a material's
 * starting values by shader kind. Setters create an entry on first use and overwrite it
 * afterwards. The Find methods tell an absent property from a set one, which per-renderer
 * overrides depend on, while the Get methods build on them and substitute a default.
 */
#include "platform/render/Material.h"

namespace tv {

// Finds or creates the slot, so setting just an offset or scale also makes the name present, with
// a null texture. The string key is built only on a miss.
TextureSlot& MaterialProperties::Slot(std::string_view name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
    return it->second;
}

void MaterialProperties::SetColor(std::string_view name, Color c) {
    auto it = colors_.find(name);
    if (it == colors_.end())
        colors_.emplace(std::string(name), c);
    else
        it->second = c;
}
void MaterialProperties::SetFloat(std::string_view name, float v) {
    auto it = floats_.find(name);
    if (it == floats_.end())
        floats_.emplace(std::string(name), v);
    else
        it->second = v;
}
void MaterialProperties::SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
    Slot(name).texture = std::move(t);
}
void MaterialProperties::SetTextureOffset(std::string_view name, glm::vec2 offset) {
    Slot(name).offset = offset;
}
void MaterialProperties::SetTextureScale(std::string_view name, glm::vec2 scale) {
    Slot(name).scale = scale;
}

// The pointer leads into the map: later insertions leave it valid, Clear() does not.
const Color* MaterialProperties::FindColor(std::string_view name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? nullptr : &it->second;
}
const float* MaterialProperties::FindFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? nullptr : &it->second;
}
const TextureSlot* MaterialProperties::FindTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : &it->second;
}

Color MaterialProperties::GetColor(std::string_view name) const {
    const Color* c = FindColor(name);
    return c ? *c : Color(0.0f);
}
float MaterialProperties::GetFloat(std::string_view name) const {
    const float* f = FindFloat(name);
    return f ? *f : 0.0f;
}
std::shared_ptr<Texture> MaterialProperties::GetTexture(std::string_view name) const {
    const TextureSlot* s = FindTexture(name);
    return s ? s->texture : nullptr;
}
glm::vec2 MaterialProperties::GetTextureOffset(std::string_view name) const {
    const TextureSlot* s = FindTexture(name);
    return s ? s->offset : glm::vec2(0.0f);
}
// An absent slot reads as scale 1, not 0, which would collapse the texture to a single point.
glm::vec2 MaterialProperties::GetTextureScale(std::string_view name) const {
    const TextureSlot* s = FindTexture(name);
    return s ? s->scale : glm::vec2(1.0f);
}

// The maps are independent, so one name can exist as a colour, a float and a texture at once.
bool MaterialProperties::HasProperty(std::string_view name) const {
    return FindColor(name) || FindFloat(name) || FindTexture(name);
}

void MaterialProperties::Clear() {
    colors_.clear();
    floats_.clear();
    textures_.clear();
}

// The common defaults come first and the kind's own values overwrite them, so car paint ends with
// _Glossiness 0.85, not 0.5. Setting a null texture still creates the slot.
Material::Material(ShaderKind kind, std::string materialName) : name(std::move(materialName)), shader_(kind) {
    SetColor("_Color", colors::kWhite);
    SetColor("_EmissionColor", colors::kBlack);
    SetTexture("_MainTex", nullptr);
    SetFloat("_Metallic", 0.0f);
    SetFloat("_Glossiness", 0.5f);
    SetFloat("_Highlight", 0.0f);
    SetFloat("_Specular", 0.5f);
    if (kind == ShaderKind::CarPaint) {
        // An empty decal slot: no texture, white tint.
        SetTexture("_1Decal", nullptr);
        SetColor("_1DecalColor", colors::kWhite);
        SetTexture("_2Decal", nullptr);
        SetColor("_2DecalColor", colors::kWhite);
        SetFloat("_Glossiness", 0.85f);
        SetFloat("_Metallic", 0.5f);
        SetFloat("_Highlight", 0.5f);
    }
    if (kind == ShaderKind::Glass) {
        SetColor("_Color", Color(0.15f, 0.18f, 0.2f, 0.35f));
        SetFloat("_Glossiness", 0.95f);
        SetFloat("_Metallic", 0.4f);
        blend = BlendMode::Alpha;
    }
}

}  // namespace tv
