// The thumbnail warm-up: every grid's thumbnail is drawn at the grids' size before the warmer removes
// itself; the full pictures are drawn off the main thread and a frame makes at most one thumbnail when
// its budget is spent, a picture a grid drew meanwhile is kept, and a refused size or a headless run
// draws nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "content/Decals.h"
#include "content/ThumbnailWarmer.h"
#include "support/TestEngine.h"

namespace tv::content {
namespace {

constexpr DecalKind kKinds[] = {DecalKind::Sticker, DecalKind::Camouflage, DecalKind::ProCamouflage,
                                DecalKind::Hologram};

class ThumbnailWarmerTest : public test::EngineFixture {
  protected:
    std::size_t ThumbnailCount() {
        std::size_t n = 0;
        for (DecalKind k : kKinds) n += std::size_t(DecalCatalogue::Get().Count(k));
        return n;
    }
    // Frames until the warmer is gone (at most a minute: the pictures take their time on the warmer's
    // thread); `drawnBefore` gets what it had made before each frame.
    int RunUntilGone(GameObject& g, std::vector<std::size_t>* drawnBefore = nullptr) {
        int frames = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (ThumbnailWarmer* w = g.GetComponent<ThumbnailWarmer>()) {
            if (std::chrono::steady_clock::now() > until) break;
            if (drawnBefore) drawnBefore->push_back(w->drawn());
            Frames(1);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
    }
    // Whether every thumbnail at this size is already drawn: asking for them all adds nothing.
    bool AllCached(int px) {
        auto& cat = DecalCatalogue::Get();
        const std::size_t bytes = cat.cachedTextureBytes();
        for (DecalKind k : kKinds)
            for (int i = 0; i < cat.Count(k); ++i)
                if (!DecalThumbnail(k, i, px)) return false;
        return cat.cachedTextureBytes() == bytes;
    }
};

TEST_F(ThumbnailWarmerTest, DrawsEveryThumbnailThenRemovesItselfKeepingWhatAGridDrewMeanwhile) {
    auto& cat = DecalCatalogue::Get();
    ASSERT_EQ(cat.error(), "");
    ASSERT_GT(ThumbnailCount(), 90u);
    // One picture there before the warmer starts, one asked for by a grid while it works.
    const auto before = cat.GetTexture(DecalKind::Hologram, 2);
    GameObject& g = engine().CreateObject("warmer", nullptr);
    auto& warmer = g.AddComponent<ThumbnailWarmer>();
    warmer.budgetMsPerFrame = 1e6f;
    warmer.evenHeadless = true;
    Frames(1);
    const auto meanwhile = cat.GetTexture(DecalKind::ProCamouflage, 40);
    RunUntilGone(g);
    EXPECT_EQ(g.GetComponent<ThumbnailWarmer>(), nullptr);
    EXPECT_TRUE(AllCached(ThumbnailWarmer::kThumbnailPx));
    EXPECT_EQ(cat.GetTexture(DecalKind::Hologram, 2), before);
    EXPECT_EQ(cat.GetTexture(DecalKind::ProCamouflage, 40), meanwhile);
}

TEST_F(ThumbnailWarmerTest, ANoBudgetMakesOneAFrameAndARefusedSizeDrawsNothing) {
    struct Case {
        int px;
        bool drawable;
    };
    for (const Case c : {Case{32, true}, Case{4096, false}}) {
        SCOPED_TRACE(c.px);
        const std::size_t bytes = DecalCatalogue::Get().cachedTextureBytes();
        GameObject& g = engine().CreateObject("warmer", nullptr);
        auto& warmer = g.AddComponent<ThumbnailWarmer>();
        warmer.budgetMsPerFrame = 0;
        warmer.thumbnailPx = c.px;
        warmer.evenHeadless = true;
        std::vector<std::size_t> drawnBefore;
        const int frames = RunUntilGone(g, &drawnBefore);
        ASSERT_EQ(g.GetComponent<ThumbnailWarmer>(), nullptr);
        if (!c.drawable) {
            EXPECT_EQ(frames, 1);
            EXPECT_EQ(DecalCatalogue::Get().cachedTextureBytes(), bytes);
            continue;
        }
        EXPECT_GE(frames, int(ThumbnailCount()));
        for (std::size_t f = 1; f < drawnBefore.size(); ++f)
            EXPECT_LE(drawnBefore[f] - drawnBefore[f - 1], 1u);
        EXPECT_TRUE(AllCached(c.px));
    }
}

TEST_F(ThumbnailWarmerTest, AHeadlessRunDrawsNothingAhead) {
    const std::size_t bytes = DecalCatalogue::Get().cachedTextureBytes();
    GameObject& g = engine().CreateObject("warmer", nullptr);
    g.AddComponent<ThumbnailWarmer>();
    EXPECT_EQ(RunUntilGone(g), 1);
    EXPECT_EQ(DecalCatalogue::Get().cachedTextureBytes(), bytes);
}

TEST_F(ThumbnailWarmerTest, AWarmerRemovedHalfwayStopsItsThread) {
    GameObject& g = engine().CreateObject("warmer", nullptr);
    Ref<ThumbnailWarmer> warmer(g.AddComponent<ThumbnailWarmer>());
    warmer->evenHeadless = true;
    Frames(1);
    ASSERT_TRUE(warmer);
    Destroy(*warmer);
    Frames(1);
    EXPECT_FALSE(warmer);
    // What it had made stays, and the catalogue still draws on request.
    EXPECT_NE(DecalThumbnail(DecalKind::Sticker, 3, 128), nullptr);
}

}  // namespace
}  // namespace tv::content
