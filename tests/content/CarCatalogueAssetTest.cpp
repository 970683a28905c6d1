// The game's catalogue is an asset: it comes through the reader, and its errors say where it was read.
#include <gtest/gtest.h>

#include "content/CarCatalogue.h"
#include "platform/assets/AssetReader.h"
#include "support/TestEngine.h"

namespace tv::content {
namespace {

class CarCatalogueAssetTest : public test::EngineFixture {};

TEST_F(CarCatalogueAssetTest, TheShippedCatalogueIsReadThroughTheReader) {
    CarCatalogueResult shipped = LoadCarCatalogueAsset();
    ASSERT_TRUE(shipped.ok()) << shipped.error;
    EXPECT_FALSE(shipped.cars.empty());
    ASSERT_EQ(Assets().opened().size(), 1u);
    EXPECT_EQ(Assets().opened()[0].path, "cars.json");

    auto source = std::make_unique<MemoryAssetSource>();
    source->Add("cars.json", "{\"cars\": [{\"name\": \"lower\"}]}");
    engine().SetService(std::make_unique<AssetReader>(std::move(source)));
    CarCatalogueResult bad = LoadCarCatalogueAsset();
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(bad.error.rfind("memory:cars.json: ", 0), 0u) << bad.error;
    EXPECT_TRUE(bad.cars.empty());
}

}  // namespace
}  // namespace tv::content
