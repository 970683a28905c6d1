/*
 * Checks that the quality levels are ordered by cost and that a switch can be split into a cheap
 * part applied at once and an expensive part held back. A switch with false as its second argument
 * leaves shadow map size and resolution scale pending until a scene load applies them.
 */
#include <gtest/gtest.h>

#include "core/QualityLevels.h"
#include "platform/engine/SceneLoader.h"
#include "platform/render/Renderer.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

class QualityLevelsTest : public test::EngineFixture {};

TEST_F(QualityLevelsTest, LevelsGoFromCheapToExpensive) {
    const auto& levels = QualityLevels::Get().levels();
    ASSERT_GE(levels.size(), 3u);
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const QualitySettings& lower = levels[i - 1].settings;
        const QualitySettings& higher = levels[i].settings;
        EXPECT_LE(lower.drawDistanceM, higher.drawDistanceM);
        EXPECT_LE(lower.particleCountMultiplier, higher.particleCountMultiplier);
        EXPECT_LE(lower.resolutionScale, higher.resolutionScale);
        // The bool multiplies as 0 or 1, so a level without shadows counts as size 0 whatever its
        // map size: 2048 with shadows off compares as 0.
        EXPECT_LE(lower.shadowMapSize * lower.shadowsEnabled, higher.shadowMapSize * higher.shadowsEnabled);
        EXPECT_NE(lower.drawDistanceM, higher.drawDistanceM) << "each level differs from the next";
    }
}

TEST_F(QualityLevelsTest, ExpensiveChangesCanWaitForTheNextSceneLoad) {
    engine().SetBuildList({{"a", nullptr}, {"b", nullptr}});
    QualityLevels& q = QualityLevels::Get();
    Renderer& r = Renderer::Get();
    ASSERT_TRUE(q.SetQualityLevel(2, true));
    // Taken by value, so it still holds the level 2 numbers after the renderer has moved on to
    // level 0.
    const QualitySettings high = r.quality();

    ASSERT_TRUE(q.SetQualityLevel(0, false));
    const QualitySettings low = QualitySettings::Low().Sanitized();
    EXPECT_EQ(q.currentLevel(), 0);
    EXPECT_EQ(r.quality().drawDistanceM, low.drawDistanceM) << "cheap changes at once";
    EXPECT_EQ(r.quality().shadowsEnabled, low.shadowsEnabled);
    EXPECT_EQ(r.quality().shadowMapSize, high.shadowMapSize) << "render targets keep their size";
    EXPECT_EQ(r.quality().resolutionScale, high.resolutionScale);
    EXPECT_TRUE(q.hasPendingExpensiveChanges());

    ASSERT_TRUE(SceneLoader::Load("b"));
    for (int i = 0; i < 10; ++i) Frames(1);
    EXPECT_FALSE(q.hasPendingExpensiveChanges());
    EXPECT_EQ(r.quality().shadowMapSize, low.shadowMapSize);
    EXPECT_EQ(r.quality().resolutionScale, low.resolutionScale);

    test::LogCapture log;
    EXPECT_FALSE(q.SetQualityLevel(-1));
    // Valid indices run from 0 to count() - 1, so this call and the one with -1 fall just outside
    // either end.
    EXPECT_FALSE(q.SetQualityLevel(q.count()));
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_EQ(q.currentLevel(), 0);
}

}  // namespace
}  // namespace tv
