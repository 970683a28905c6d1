// Materials are shared assets; property blocks override one renderer only.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

class MaterialTest : public EngineFixture {};

TEST_F(MaterialTest, ChangingASharedMaterialReachesEveryRendererAndClonesStayApart) {
    auto paint = Material::Create(ShaderKind::CarPaint, "paint");
    auto mesh = BuildBox({1, 1, 1});
    auto& a = GameObject::Create("a").AddComponent<MeshRenderer>(mesh, paint);
    auto& b = GameObject::Create("b").AddComponent<MeshRenderer>(mesh, paint);
    auto copy = paint->Clone();
    // Slot 0 of b still holds paint, so b sees the edits below through that slot while slot 1
    // holds the clone.
    b.SetMaterial(1, copy);

    paint->SetColor("_Color", Color(0, 0, 1, 1));
    paint->SetTextureOffset("_1Decal", {0.25f, 0.5f});
    EXPECT_EQ(a.sharedMaterial()->GetColor("_Color"), Color(0, 0, 1, 1));
    EXPECT_EQ(b.materials()[0]->GetTextureOffset("_1Decal"), glm::vec2(0.25f, 0.5f));
    // The clone was taken before the edits, so it must still show the white colour and zero offset
    // that paint had then.
    EXPECT_EQ(copy->GetColor("_Color"), Color(1, 1, 1, 1));
    EXPECT_EQ(copy->GetTextureOffset("_1Decal"), glm::vec2(0, 0));
}

TEST_F(MaterialTest, PropertyBlockOverridesOnlyItsRenderer) {
    auto paint = Material::Create(ShaderKind::Lit);
    auto mesh = BuildBox({1, 1, 1});
    auto& a = GameObject::Create("a").AddComponent<MeshRenderer>(mesh, paint);
    auto& b = GameObject::Create("b").AddComponent<MeshRenderer>(mesh, paint);
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color(1, 0, 0, 1));
    a.SetPropertyBlock(block);
    EXPECT_TRUE(a.hasPropertyBlock());
    EXPECT_FALSE(b.hasPropertyBlock());
    EXPECT_EQ(a.propertyBlock().GetColor("_Color"), Color(1, 0, 0, 1));
    // The block lives on the renderer. Had the red been written into the shared material, b would
    // have turned red as well.
    EXPECT_EQ(paint->GetColor("_Color"), Color(1, 1, 1, 1));
    a.ClearPropertyBlock();
    EXPECT_FALSE(a.hasPropertyBlock());
}

TEST(MaterialProperties, DefaultsPerKindAndMissingProperties) {
    struct Case {
        ShaderKind kind;
        const char* name;
        bool expected;
    };
    // The answer depends on the shader kind, not on one common list of names: _1Decal exists for
    // CarPaint but not for Lit.
    const Case cases[] = {
        {ShaderKind::Lit, "_Color", true},
        {ShaderKind::Lit, "_MainTex", true},
        {ShaderKind::Lit, "_Metallic", true},
        {ShaderKind::Lit, "_Highlight", true},
        {ShaderKind::Glass, "_Specular", true},
        {ShaderKind::CarPaint, "_1Decal", true},
        {ShaderKind::CarPaint, "_2DecalColor", true},
        {ShaderKind::Lit, "_1Decal", false},
        {ShaderKind::Unlit, "_Nope", false},
    };
    for (const auto& c : cases) {
        Material m(c.kind);
        EXPECT_EQ(m.HasProperty(c.name), c.expected) << c.name;
    }
    Material paint(ShaderKind::CarPaint);
    // An empty decal slot: no texture, white tint.
    EXPECT_EQ(paint.GetTexture("_1Decal"), nullptr);
    EXPECT_EQ(paint.GetColor("_2DecalColor"), Color(1, 1, 1, 1));
    // Reading an unknown name is no error and gives a neutral value. For the texture scale that is
    // 1, not 0, since a scale of 0 would squeeze the whole texture into one point.
    EXPECT_EQ(paint.GetFloat("_Unknown"), 0.0f);
    EXPECT_EQ(paint.GetColor("_Unknown"), Color(0, 0, 0, 0));
    EXPECT_EQ(paint.GetTextureScale("_Unknown"), glm::vec2(1, 1));
    // Setting a name that the kind does not declare adds it to this material, and HasProperty
    // reports it from then on.
    paint.SetFloat("_Custom", 2.5f);
    EXPECT_TRUE(paint.HasProperty("_Custom"));
    EXPECT_TRUE(Material(ShaderKind::Glass).transparent());
    EXPECT_FALSE(Material(ShaderKind::Lit).transparent());
}

TEST_F(MaterialTest, MaterialSlotsGrowAndExtraSubmeshesUseTheLastMaterial) {
    auto m0 = Material::Create(ShaderKind::Lit), m2 = Material::Create(ShaderKind::Glass);
    auto& r = GameObject::Create("r").AddComponent<MeshRenderer>(BuildWheel(), m0);
    // The renderer starts with one slot, so writing slot 2 grows the list to three and has to put
    // something into slot 1.
    r.SetMaterial(2, m2);
    ASSERT_EQ(r.materials().size(), 3u);
    EXPECT_EQ(r.material(1), m2);  // the gap takes the new material
    // The two lookups treat an index past the end differently. material() reports an empty slot as
    // null, while MaterialForSubmesh falls back to the last slot, so a mesh with more submeshes
    // than materials still has something to draw with.
    EXPECT_EQ(r.material(7), nullptr);
    EXPECT_EQ(r.MaterialForSubmesh(0), m0);
    EXPECT_EQ(r.MaterialForSubmesh(9), m2);
}

}  // namespace
}  // namespace tv::test
