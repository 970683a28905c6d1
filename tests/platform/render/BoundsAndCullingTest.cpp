// World bounds of renderers and hierarchies, and what a camera draws.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderLayers.h"
#include "platform/render/Renderer.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

class BoundsTest : public EngineFixture {};

// Compares each axis on its own, so a failure shows which component is off and by how much.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(BoundsTest, RendererBoundsFollowTheWorldTransform) {
    auto& parent = GameObject::Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    auto& child = GameObject::Create("child", &parent.transform());
    child.transform().SetLocalPosition({0, 1, 0});
    child.transform().SetLocalEulerAngles({0, 45, 0});
    auto& r = child.AddComponent<MeshRenderer>(BuildBox({1, 2, 1}), Material::Create(ShaderKind::Lit));
    Bounds b = r.bounds();
    // The parent's scale also applies to the child's offset: 1 up becomes 2 up, while x comes from
    // the parent alone.
    ExpectNear(b.center(), {10, 2, 0});
    // A unit square turned 45 degrees spans sqrt(2), doubled by the parent's scale.
    ExpectNear(b.size(), {2 * std::sqrt(2.0f), 4, 2 * std::sqrt(2.0f)});
}

TEST_F(BoundsTest, HierarchyBoundsCoverEnabledRenderersOnly) {
    auto mat = Material::Create(ShaderKind::Lit);
    auto& root = GameObject::Create("car");
    // A hierarchy without a renderer gives an empty box, not a box of size zero at the object's
    // position.
    EXPECT_TRUE(RenderBoundsOf(root).empty());
    auto& body = GameObject::Create("body", &root.transform());
    body.AddComponent<MeshRenderer>(BuildBox({2, 1, 4}), mat);
    auto& wheel = GameObject::Create("wheel", &root.transform());
    wheel.transform().SetLocalPosition({1.5f, -0.5f, 1.5f});
    wheel.AddComponent<MeshRenderer>(BuildBox({0.5f, 0.5f, 0.5f}), mat);
    auto& hidden = GameObject::Create("hidden", &root.transform());
    // This object and the inactive one sit 50 units away on opposite sides, so counting either by
    // mistake would stretch the box far beyond the expected values.
    hidden.transform().SetLocalPosition({50, 0, 0});
    hidden.AddComponent<MeshRenderer>(BuildBox({1, 1, 1}), mat).SetEnabled(false);
    auto& inactive = GameObject::Create("inactive", &root.transform());
    inactive.transform().SetLocalPosition({-50, 0, 0});
    inactive.AddComponent<MeshRenderer>(BuildBox({1, 1, 1}), mat);
    inactive.SetActive(false);

    Bounds b = RenderBoundsOf(root);
    // The wheel reaches from 1.25 to 1.75 in x and from -0.75 to -0.25 in y, so it sets the lowest
    // y and the highest x. The body sets the other four sides.
    ExpectNear(b.min, {-1, -0.75f, -2});
    ExpectNear(b.max, {1.75f, 0.5f, 2});
    // With true, the disabled and the inactive renderer both count. The width is then about 101,
    // from -50.5 to 50.5, while one of them alone would give only about 52.
    EXPECT_GT(RenderBoundsOf(root, true).size().x, 90.0f);
}

TEST(Bounds, EmptyBoxesStayEmptyAndNeverWidenOthers) {
    Bounds e;
    EXPECT_TRUE(e.empty());
    EXPECT_TRUE(e.Transformed(glm::mat4(2.0f)).empty());
    // Centre 1 and size 2 span 0 to 2 on each axis, and adding an empty box must leave that as it
    // is.
    Bounds b = Bounds::FromCenterSize({1, 1, 1}, {2, 2, 2});
    b.Encapsulate(e);
    ExpectNear(b.min, {0, 0, 0});
    ExpectNear(b.max, {2, 2, 2});
    EXPECT_FALSE(b.Intersects(e));
}

class CullingTest : public EngineFixture {
  protected:
    Camera& MakeCamera() {
        auto& go = GameObject::Create("camera");
        return go.AddComponent<Camera>();  // at the origin looking along +Z
    }
    // Places a cube with sides of 1, so its faces lie 0.5 from the given point. The draw distance
    // checks depend on that.
    MeshRenderer& MakeBox(const char* name, glm::vec3 at, int layer) {
        auto& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        go.SetLayer(layer);
        return go.AddComponent<MeshRenderer>(BuildBox({1, 1, 1}), Material::Create(ShaderKind::Lit));
    }
    // Compares addresses, so only this very renderer counts, not another one with the same shape.
    static bool Has(const std::vector<MeshRenderer*>& v, const MeshRenderer& r) {
        return std::find(v.begin(), v.end(), &r) != v.end();
    }
};

TEST_F(CullingTest, CameraDrawsOnlyItsLayersInsideTheFrustumAndDrawDistance) {
    Camera& cam = MakeCamera();
    auto& front = MakeBox("front", {0, 0, 10}, 0);
    auto& behind = MakeBox("behind", {0, 0, -10}, 0);
    // About 76 degrees off the viewing direction, so the cube falls outside the sides of the
    // frustum.
    auto& side = MakeBox("side", {40, 0, 10}, 0);
    auto& far = MakeBox("far", {0, 0, 900}, 0);
    auto& trees = MakeBox("trees", {1, 0, 12}, 9);
    // Placed right beside the front box, in full view, so that being disabled is the only reason
    // to leave it out.
    auto& disabled = MakeBox("disabled", {0, 1, 10}, 0);
    disabled.SetEnabled(false);
    Renderer& r = Renderer::Get();

    auto seen = r.CullRenderers(cam, 16.0f / 9.0f);
    EXPECT_TRUE(Has(seen, front));
    EXPECT_TRUE(Has(seen, trees));
    EXPECT_TRUE(Has(seen, far));
    EXPECT_FALSE(Has(seen, behind));
    EXPECT_FALSE(Has(seen, side));
    EXPECT_FALSE(Has(seen, disabled));

    cam.cullingMask = ~RenderLayers::MaskOf(9);
    // The list is a snapshot, so it has to be built again after the mask changes.
    seen = r.CullRenderers(cam, 16.0f / 9.0f);
    EXPECT_FALSE(Has(seen, trees));
    EXPECT_TRUE(Has(seen, front));

    QualitySettings q;
    // The far box at 900 was drawn under the earlier settings, and this limit is the only thing
    // that changes before it drops out.
    q.drawDistanceM = 300;
    r.ApplyQuality(q);
    EXPECT_FALSE(Has(r.CullRenderers(cam, 16.0f / 9.0f), far));

    // A prop's own draw distance counts from the camera to the nearest point of its box.
    auto& gem = MakeBox("gem", {0, 0, 100}, 0);
    gem.maxDrawDistanceM = 100.0f;
    EXPECT_TRUE(Has(r.CullRenderers(cam, 16.0f / 9.0f), gem)) << "its near face is 99.5 m away";
    // One metre further puts the near face at 100.5 m, just past the gem's limit of 100. The
    // general limit of 300 is still in force and does not matter here.
    gem.transform().SetPosition({0, 0, 101});
    EXPECT_FALSE(Has(r.CullRenderers(cam, 16.0f / 9.0f), gem));
}

TEST_F(CullingTest, DestroyedRenderersLeaveTheRenderer) {
    Camera& cam = MakeCamera();
    auto& box = MakeBox("box", {0, 0, 5}, 0);
    ASSERT_EQ(Renderer::Get().CullRenderers(cam, 1.0f).size(), 1u);
    Destroy(box.gameObject());
    // A frame runs between Destroy and the checks, so the removal has been carried out by then.
    Frames(1);
    EXPECT_TRUE(Renderer::Get().CullRenderers(cam, 1.0f).empty());
    // Checks the registered list as well, since an empty culling result alone could also mean that
    // the box was merely filtered out.
    EXPECT_TRUE(Renderer::Get().renderers().empty());
}

TEST_F(CullingTest, LayerNamesAndMasks) {
    RenderLayers& layers = RenderLayers::Get();
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    EXPECT_EQ(layers.NameToLayer("Trees"), -1);
    EXPECT_TRUE(layers.SetLayerName(9, "Trees"));
    EXPECT_TRUE(layers.SetLayerName(21, "Player"));
    EXPECT_FALSE(layers.SetLayerName(10, "Trees"));  // taken by another layer
    // Layers are bits of a 32-bit mask, so 31 is the highest valid one.
    EXPECT_FALSE(layers.SetLayerName(32, "Out"));
    EXPECT_EQ(layers.LayerToName(9), "Trees");
    LogCapture log;
    EXPECT_EQ(layers.GetMask({"Trees", "Player", "Typo"}), (1u << 9) | (1u << 21));
    EXPECT_EQ(log.errorCount(), 1);  // the typo is reported, not silently widened
    EXPECT_TRUE(RenderLayers::MaskHasLayer(1u << 21, 21));
    // A layer out of range gives an empty mask. Shifting by a negative count would be undefined in
    // C++.
    EXPECT_EQ(RenderLayers::MaskOf(-1), 0u);
}

TEST_F(CullingTest, ScreenProjectionRoundTrips) {
    Camera& cam = MakeCamera();
    cam.transform().SetPosition({1, 2, 3});
    // Moved and turned, so an error in the camera's position or rotation cannot cancel out as it
    // could at the origin.
    cam.transform().SetEulerAngles({10, 30, 0});
    const glm::vec2 target(1280, 720);
    // Straight ahead lands in the centre; +X (the camera's right) lands right of centre.
    glm::vec3 ahead = cam.transform().position() + cam.transform().forward() * 10.0f;
    glm::vec3 s = cam.WorldToScreenPixel(ahead, target);
    EXPECT_NEAR(s.x, 640, 0.01f);
    EXPECT_NEAR(s.y, 360, 0.01f);
    // The third value is the distance ahead of the camera in world units, not a depth between 0
    // and 1.
    EXPECT_NEAR(s.z, 10, 1e-3f);
    glm::vec3 right = cam.WorldToScreenPixel(ahead + cam.transform().right(), target);
    glm::vec3 up = cam.WorldToScreenPixel(ahead + cam.transform().up(), target);
    EXPECT_GT(right.x, 640);
    EXPECT_LT(up.y, 360);  // screen y runs down
    // Goes the other way: the pixel of a point one unit to the right becomes a ray, which must
    // lead back to that point. Both directions have length 1, so a dot product of 1 means they
    // agree.
    Ray ray = cam.ScreenPixelToRay({right.x, right.y}, target);
    glm::vec3 expected = glm::normalize(ahead + cam.transform().right() - ray.origin);
    EXPECT_NEAR(glm::dot(ray.direction, expected), 1.0f, 1e-4f);
}

TEST_F(CullingTest, CamerasSortByDepthAndMainPrefersTheTag) {
    auto& a = GameObject::Create("a").AddComponent<Camera>();
    auto& b = GameObject::Create("b").AddComponent<Camera>();
    a.depth = 5;
    b.depth = -1;
    auto cams = Renderer::Get().CamerasByDepth();
    ASSERT_EQ(cams.size(), 2u);
    // Lower depth comes first, so -1 is ahead of 5 although that camera was created second.
    EXPECT_EQ(cams[0], &b);
    // With no tagged camera the one with the lowest depth is chosen. Once the other carries the
    // tag, it wins in spite of its higher depth.
    EXPECT_EQ(Camera::Main(), &b);
    a.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &a);
}

}  // namespace
}  // namespace tv::test
