// The UI's fonts come from the assets through the reader, once per engine; no system folder stands in.
#include <fstream>

#include "UiFixture.h"
#include "platform/assets/AssetReader.h"

namespace tv::ui::test {
namespace {

// Reads through a temporary default reader and returns a copy, because that reader is gone when
// the statement ends. The path must exist: the result is dereferenced without a check.
std::string ShippedBytes(std::string_view logicalPath) {
    return *AssetReader().Read(logicalPath).bytes;
}

class FontAssetsTest : public UiFixture {
  protected:
    void UseAssets(std::unique_ptr<MemoryAssetSource> source) {
        // Replaces the engine's reader. Call it before the first use of a font, since faces are
        // loaded once per engine.
        engine().SetService(std::make_unique<AssetReader>(std::move(source)));
    }
};

TEST_F(FontAssetsTest, MissingFontsAreReportedByAssetPathAndNothingElseIsTried) {
    UseAssets(std::make_unique<MemoryAssetSource>());
    tv::test::LogCapture log;
    EXPECT_FALSE(ui().fonts().EnsureLoaded());
    EXPECT_TRUE(log.Contains("'fonts/DejaVuSans.ttf'"));
    EXPECT_TRUE(log.Contains("'fonts/DejaVuSans-Bold.ttf'"));
    EXPECT_EQ(ui().fonts().font(FontStyle::Bold).GlyphIndex('A'), 0) << "no font: empty, never a crash";
    // Two opens, one for each face: no other path was tried.
    EXPECT_EQ(Assets().opened().size(), 2u);
}

TEST_F(FontAssetsTest, OneFaceMissingFallsBackToTheOther) {
    auto source = std::make_unique<MemoryAssetSource>();
    // Bold gets real font data and Regular gets text, so Regular is found but cannot be parsed.
    source->Add(std::string(FontAssets::kBold), ShippedBytes(FontAssets::kBold))
        .Add(std::string(FontAssets::kRegular), "not a font at all");
    UseAssets(std::move(source));
    tv::test::LogCapture log;
    ASSERT_TRUE(ui().fonts().EnsureLoaded());
    EXPECT_TRUE(log.Contains("not a TrueType font: memory:fonts/DejaVuSans.ttf"));
    // The same address: the missing face shares the other one's font object rather than loading it
    // twice.
    EXPECT_EQ(&ui().fonts().font(FontStyle::Regular), &ui().fonts().font(FontStyle::Bold));
    EXPECT_NE(ui().fonts().font(FontStyle::Regular).GlyphIndex(U'ğ'), 0);
}

TEST_F(FontAssetsTest, EachFaceIsLoadedOncePerEngine) {
    auto bold = FontAssets::Get().Find(FontAssets::kBold);
    ASSERT_TRUE(bold);
    EXPECT_EQ(FontAssets::Get().Find(FontAssets::kBold), bold);
    EXPECT_EQ(&ui().fonts().font(FontStyle::Bold), bold.get());
    std::size_t reads = 0;
    // Each comparison adds 0 or 1, so this counts how often the bold file was opened.
    for (const auto& o : Assets().opened()) reads += o.path == FontAssets::kBold;
    EXPECT_EQ(reads, 1u);
}

}  // namespace
}  // namespace tv::ui::test
