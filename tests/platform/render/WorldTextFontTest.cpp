// World text draws with the UI's faces: read from the assets once per engine, never from a system folder.
#include <gtest/gtest.h>

#include "platform/assets/AssetReader.h"
#include "platform/render/Font.h"
#include "platform/ui/UiSystem.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

class WorldTextFontTest : public EngineFixture {};

TEST_F(WorldTextFontTest, WorldTextAndTheUiShareOneReadOfEachFace) {
    ASSERT_TRUE(ui::UiSystem::Get().fonts().EnsureLoaded());
    auto world = FontCache::Get().Find();
    ASSERT_TRUE(world);
    EXPECT_TRUE(world->HasGlyph(U'ş'));
    std::size_t boldReads = 0;
    for (const auto& o : Assets().opened()) boldReads += o.path == ui::FontAssets::kBold;
    EXPECT_EQ(boldReads, 1u);
}

TEST_F(WorldTextFontTest, AMissingFontAssetIsNamedAndNoOtherFileStandsIn) {
    engine().SetService(std::make_unique<AssetReader>(std::make_unique<MemoryAssetSource>()));
    LogCapture log;
    EXPECT_FALSE(FontCache::Get().Find());
    EXPECT_FALSE(FontCache::Get().Find()) << "asked again: still none";
    EXPECT_EQ(log.errorCount(), 1) << "reported once";
    EXPECT_TRUE(log.Contains("asset 'fonts/DejaVuSans-Bold.ttf': no such file"));
}

}  // namespace
}  // namespace tv::test
