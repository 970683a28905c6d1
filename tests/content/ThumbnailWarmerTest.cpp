// The thumbnail warm-up: every grid's thumbnail is drawn at the grids' size before the warmer removes
// itself, spread over frames by its budget (at least one a frame, so any budget finishes).
#include <gtest/gtest.h>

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
    // Frames until the warmer is gone (capped); `drawnBefore` gets what it had drawn before each frame.
    int RunUntilGone(GameObject& g, std::vector<std::size_t>* drawnBefore = nullptr) {
        int frames = 0;
        while (ThumbnailWarmer* w = g.GetComponent<ThumbnailWarmer>()) {
            if (frames > 1000) break;
            if (drawnBefore) drawnBefore->push_back(w->drawn());
            Frames(1);
            ++frames;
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

TEST_F(ThumbnailWarmerTest, DrawsEveryThumbnailThenRemovesItself) {
    auto& cat = DecalCatalogue::Get();
    ASSERT_EQ(cat.error(), "");
    ASSERT_GT(ThumbnailCount(), 90u);
    GameObject& g = engine().CreateObject("warmer", nullptr);
    auto& warmer = g.AddComponent<ThumbnailWarmer>();
    warmer.budgetMsPerFrame = 1e6f;
    EXPECT_EQ(RunUntilGone(g), 1);
    EXPECT_TRUE(AllCached(ThumbnailWarmer::kThumbnailPx));
}

TEST_F(ThumbnailWarmerTest, ANoBudgetDrawsOneAFrameAndARefusedSizeFinishesAtOnce) {
    struct Case {
        int px;
        bool drawable;
    };
    for (const Case c : {Case{32, true}, Case{4096, false}}) {
        SCOPED_TRACE(c.px);
        GameObject& g = engine().CreateObject("warmer", nullptr);
        auto& warmer = g.AddComponent<ThumbnailWarmer>();
        warmer.budgetMsPerFrame = 0;
        warmer.thumbnailPx = c.px;
        std::vector<std::size_t> drawnBefore;
        const int frames = RunUntilGone(g, &drawnBefore);
        ASSERT_EQ(frames, c.drawable ? int(ThumbnailCount()) : 1);
        for (int f = 0; f < frames; ++f)
            EXPECT_EQ(drawnBefore[std::size_t(f)], c.drawable ? std::size_t(f) : 0u);
        if (c.drawable) {
            EXPECT_TRUE(AllCached(c.px));
        }
    }
}

}  // namespace
}  // namespace tv::content
