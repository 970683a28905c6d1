#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "content/DetailTextures.h"
#include "support/TestEngine.h"

namespace tv::content {
namespace {

class DetailTexturesTest : public test::EngineFixture {};

int At(const Image& img, int x, int y, int c) {
    x = (x + img.width) % img.width;
    y = (y + img.height) % img.height;
    return img.rgba[(std::size_t(y) * img.width + x) * 4 + c];
}

// Each kind averages to exactly a factor of one (what the mipmaps show far away), has a pattern to
// show near, and tiles: the step across the wrap is no bigger than a step inside.
TEST_F(DetailTexturesTest, EachKindAveragesToOneHasAPatternAndTiles) {
    const Image img = MakeDetailImage(128);
    ASSERT_EQ(img.width, 128);
    ASSERT_EQ(img.height, 128);
    const char* names[4] = {"asphalt", "grass", "concrete", "building"};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(names[c]);
        long long sum = 0;
        double inside = 0, seam = 0;
        int lo = 255, hi = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const int v = At(img, x, y, c);
                sum += v;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        for (int i = 0; i < img.width; ++i) {
            // Columns 63|64 inside, 127|0 across the wrap; rows likewise.
            inside += std::abs(At(img, 63, i, c) - At(img, 64, i, c)) +
                      std::abs(At(img, i, 63, c) - At(img, i, 64, c));
            seam += std::abs(At(img, 127, i, c) - At(img, 0, i, c)) +
                    std::abs(At(img, i, 127, c) - At(img, i, 0, c));
        }
        EXPECT_EQ(sum, 128LL * img.width * img.height);
        EXPECT_GT(hi - lo, 60) << "a pattern that shows";
        EXPECT_LT(seam, inside * 1.6 + 200.0);
    }
    EXPECT_EQ(MakeDetailImage(128).rgba, img.rgba) << "the same every time";
    EXPECT_EQ(MakeDetailImage(200).width, 128) << "a power of two, not over what was asked";
}

// One texture per engine, shared by every material; None takes the detail off again.
TEST_F(DetailTexturesTest, ApplyDetailSharesTheEnginesTextureAndNoneTakesItOff) {
    auto a = Material::Create(ShaderKind::Lit), b = Material::Create(ShaderKind::Lit);
    ApplyDetail(*a, DetailKind::Grass, 0.8f, 6.0f);
    ApplyDetail(*b, DetailKind::Auto);
    ASSERT_NE(a->GetTexture("_DetailTex"), nullptr);
    EXPECT_EQ(a->GetTexture("_DetailTex"), b->GetTexture("_DetailTex"));
    EXPECT_FALSE(a->GetTexture("_DetailTex")->srgb) << "factors, not colours";
    EXPECT_EQ(a->GetColor("_DetailMask"), Color(0, 1, 0, 0));
    EXPECT_EQ(b->GetColor("_DetailMask"), Color(0, 0, 0, 0)) << "Auto: each vertex picks";
    EXPECT_FLOAT_EQ(a->GetFloat("_DetailScale"), 6.0f);
    EXPECT_FLOAT_EQ(a->GetFloat("_DetailStrength"), 0.8f);

    // Bad numbers fall back to something drawable instead of a division by zero or a NaN.
    ApplyDetail(*b, DetailKind::Asphalt, NAN, 0.0f, -5.0f);
    EXPECT_FLOAT_EQ(b->GetFloat("_DetailStrength"), 1.0f);
    EXPECT_GT(b->GetFloat("_DetailScale"), 0.0f);
    EXPECT_GE(b->GetFloat("_DetailFade"), 1.0f);

    ApplyDetail(*a, DetailKind::None);
    EXPECT_EQ(a->GetTexture("_DetailTex"), nullptr);

    auto first = DetailTexture();
    engine_ = std::make_unique<Engine>();
    EXPECT_NE(DetailTexture(), first) << "a new engine makes its own";
}

}  // namespace
}  // namespace tv::content
