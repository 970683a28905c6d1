// A traffic car's body colour: one of its colours on every body renderer's own property block, the
// shared body material left as it is.
#include "traffic/VehicleSetColor.h"

#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.h"
#include "support/TestEngine.h"

namespace tv::traffic {
namespace {

class VehicleSetColorTest : public test::EngineFixture {};

TEST_F(VehicleSetColorTest, EveryBodyRendererGetsTheSamePickedColour) {
    const std::vector<Color> colours = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    auto material = std::make_shared<Material>();
    material->SetColorMain(Color(1, 1, 1, 1));
    std::set<std::vector<float>> seen;
    for (int car = 0; car < 30; ++car) {
        GameObject& g = GameObject::Create("Car");
        g.SetActive(false);
        auto& a = g.AddComponent<MeshRenderer>(std::make_shared<Mesh>(), material);
        auto& b = GameObject::Create("Door", &g.transform())
                      .AddComponent<MeshRenderer>(std::make_shared<Mesh>(), material);
        b.SetPropertyBlock([] {
            MaterialPropertyBlock keep;
            keep.SetFloat("_Dirt", 0.5f);
            return keep;
        }());
        auto& c = g.AddComponent<VehicleSetColor>();
        c.colors = colours;
        c.bodyRenderer = {&a, &b, nullptr};  // a renderer that is gone is passed over
        g.SetActive(true);
        Frames(1);
        const Color picked = a.propertyBlock().GetColor("_Color");
        EXPECT_NE(std::find(colours.begin(), colours.end(), picked), colours.end());
        EXPECT_EQ(b.propertyBlock().GetColor("_Color"), picked);
        EXPECT_EQ(b.propertyBlock().GetFloat("_Dirt"), 0.5f);  // the block is read, not replaced
        seen.insert({picked.r, picked.g, picked.b});
    }
    EXPECT_EQ(seen.size(), colours.size());
    EXPECT_EQ(material->color(), Color(1, 1, 1, 1));
}

TEST_F(VehicleSetColorTest, NoColoursLeaveTheBodyAsItIs) {
    GameObject& g = GameObject::Create("Car");
    auto& r = g.AddComponent<MeshRenderer>(std::make_shared<Mesh>(), std::make_shared<Material>());
    auto& c = g.AddComponent<VehicleSetColor>();
    c.bodyRenderer = {&r};
    Frames(1);
    EXPECT_FALSE(r.hasPropertyBlock());
}

}  // namespace
}  // namespace tv::traffic
