#pragma once
// Materials: shared assets naming a shader kind and a set of named properties (colours, floats,
// textures with offset and scale). Renderers hold materials through std::shared_ptr, so changing a
// material changes every renderer that uses it; Clone() makes an independent copy, and a
// MaterialPropertyBlock on one renderer overrides properties for that renderer only.
//
// Properties every kind starts with: "_Color", "_MainTex", "_Metallic", "_Glossiness", "_Highlight",
// "_Specular", "_EmissionColor". Car paint adds "_1Decal", "_1DecalColor", "_2Decal", "_2DecalColor".
// What each shader does with them is in docs/rendering.md.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Color.h"
#include "platform/render/Texture.h"

namespace tv {

enum class ShaderKind {
    Lit,       // sun, shadows, sky reflection, fog; texture and vertex colour multiply _Color
    CarPaint,  // Lit plus two decal slots, metallic sky reflection and a clear-coat highlight
    Glass,     // tinted, see-through, strong reflection; always drawn in the transparent pass
    Unlit,     // _Color * _MainTex * vertex colour, no lighting (fog still applies)
};

enum class BlendMode { Opaque, Alpha, Additive };

struct TextureSlot {
    std::shared_ptr<Texture> texture;  // none: white
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
};

// Named properties, shared by Material and MaterialPropertyBlock.
class MaterialProperties {
  public:
    void SetColor(std::string_view name, Color c);
    void SetFloat(std::string_view name, float v);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t);
    void SetTextureOffset(std::string_view name, glm::vec2 offset);
    void SetTextureScale(std::string_view name, glm::vec2 scale);

    // A property that was never set reads as zero (colour), 0 (float) or none (texture).
    Color GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    glm::vec2 GetTextureOffset(std::string_view name) const;
    glm::vec2 GetTextureScale(std::string_view name) const;

    const Color* FindColor(std::string_view name) const;
    const float* FindFloat(std::string_view name) const;
    const TextureSlot* FindTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;
    bool empty() const { return colors_.empty() && floats_.empty() && textures_.empty(); }
    void Clear();

    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, TextureSlot, std::less<>>& textures() const { return textures_; }

  private:
    TextureSlot& Slot(std::string_view name);
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
};

class Material : public MaterialProperties {
  public:
    explicit Material(ShaderKind kind = ShaderKind::Lit, std::string name = {});
    static std::shared_ptr<Material> Create(ShaderKind kind, std::string name = {}) {
        return std::make_shared<Material>(kind, std::move(name));
    }
    // An independent copy (same kind, properties and textures, shared texture images).
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    std::string name;
    ShaderKind shader() const { return shader_; }
    BlendMode blend = BlendMode::Opaque;  // Glass always blends
    bool doubleSided = false;
    bool receiveFog = true;
    // Drawn in the transparent pass, back to front.
    bool transparent() const { return shader_ == ShaderKind::Glass || blend != BlendMode::Opaque; }

    Color color() const { return GetColor("_Color"); }
    void SetColorMain(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }

  private:
    ShaderKind shader_;
};

// Per-renderer overrides: any property set here wins over the material's for that renderer only.
class MaterialPropertyBlock : public MaterialProperties {};

}  // namespace tv
