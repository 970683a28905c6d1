// Merged world pieces are drawn and never read again, so they give up their arrays once uploaded.
#include <gtest/gtest.h>

#include "content/StaticBatch.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "support/TestEngine.h"

namespace tv::content {
namespace {

class PieceMemoryTest : public test::EngineFixture {};

TEST_F(PieceMemoryTest, PlacedPiecesReleaseTheirArraysAfterUploadAndKeepThemUntilThen) {
    // A plane of 400 m cut into squares of 100 m must give more than one piece, so the loop below
    // has something to compare.
    auto ground = BuildPlane(400.0f, 400.0f, 8, 8);
    const std::vector<MeshPiece> pieces = SplitByCell(*ground, 100.0f);
    ASSERT_GT(pieces.size(), 1u);
    GameObject& root = GameObject::Create("root");
    const auto placed = AddPieces(root.transform(), "ground", pieces, Material::Create(ShaderKind::Lit, "m"));
    ASSERT_EQ(placed.size(), pieces.size());
    for (const PlacedPiece& p : placed) {
        const auto& mesh = p.object->GetComponent<MeshRenderer>()->mesh();
        ASSERT_NE(mesh, nullptr);
        // Setting the flag only asks for the release. Nothing is drawn in this test, so the
        // triangles must still be there.
        EXPECT_TRUE(mesh->releaseAfterUpload);
        EXPECT_GT(mesh->triangleCount(), 0u) << "nothing is freed before the renderer has it";
    }
    // The flag belongs on the pieces alone: the source mesh stays with the caller, who may split
    // or read it again.
    EXPECT_FALSE(ground->releaseAfterUpload) << "the source may still be read";
}

}  // namespace
}  // namespace tv::content
