// What a mesh or texture keeps once its CPU copy is released, and images whose pixels fall short of their
// size.
#include <gtest/gtest.h>

#include "platform/render/MeshShapes.h"
#include "platform/render/Texture.h"

namespace tv {
namespace {

TEST(CpuCopyTest, AReleasedMeshKeepsItsSubmeshRangesAndBounds) {
    auto mesh = BuildBox({2, 4, 2});
    mesh->submeshes.clear();  // one implicit submesh of all indices
    const std::size_t indexCount = mesh->indices.size();
    const Bounds bounds = mesh->bounds();
    const std::uint64_t version = mesh->version();
    mesh->ReleaseCpuCopy();
    EXPECT_TRUE(mesh->positions.empty());
    EXPECT_TRUE(mesh->indices.empty());
    ASSERT_EQ(mesh->submeshCount(), 1u);
    EXPECT_EQ(mesh->submesh(0).indexCount, indexCount);
    EXPECT_EQ(mesh->bounds().min, bounds.min);
    EXPECT_EQ(mesh->bounds().max, bounds.max);
    EXPECT_EQ(mesh->version(), version) << "releasing is no edit: nothing to upload again";
}

TEST(CpuCopyTest, PixelsShortOfTheImageSizeReadAsNothingAndWritesAreDropped) {
    Image img;
    img.width = 4;
    img.height = 4;
    img.rgba.assign(4 * 4 * 4 - 4, 255);  // one pixel short, as a released or malformed image is
    EXPECT_EQ(img.Pixel(3, 3), colors::kClear);
    EXPECT_EQ(img.Pixel(0, 0), colors::kClear);
    img.SetPixel(3, 3, colors::kWhite);  // must not write past the end
    img.rgba.clear();
    EXPECT_EQ(img.Pixel(1, 1), colors::kClear);
    img.SetPixel(1, 1, colors::kWhite);
    EXPECT_TRUE(img.rgba.empty());
}

TEST(CpuCopyTest, ChangedGivesBackLargeSpareCapacityOnly) {
    struct Case {
        const char* what;
        std::size_t vertices, reserved;
        bool trimmed;
    };
    const Case cases[] = {
        {"a built mesh at twice what it uses", 20000, 40000, true},
        {"a small mesh edited every frame", 200, 400, false},
        {"a large mesh with little spare", 20000, 21000, false},
    };
    for (const Case& c : cases) {
        Mesh m;
        m.positions.reserve(c.reserved);
        m.indices.reserve(c.reserved);
        m.positions.assign(c.vertices, glm::vec3(1.0f));
        m.indices.assign(c.vertices, 0u);
        const std::uint64_t version = m.version();
        m.Changed();
        EXPECT_EQ(m.positions.capacity() == m.positions.size(), c.trimmed) << c.what;
        EXPECT_EQ(m.indices.capacity() == m.indices.size(), c.trimmed) << c.what;
        EXPECT_EQ(m.positions.size(), c.vertices) << c.what;
        EXPECT_EQ(m.version(), version + 1) << c.what;
    }
}

}  // namespace
}  // namespace tv
