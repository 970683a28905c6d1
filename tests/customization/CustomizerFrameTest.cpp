#include <gtest/gtest.h>

#include "CustomizerFixture.h"

namespace tv {
namespace {

class CustomizerFrameTest : public test::CustomizerFixture {};

TEST_F(CustomizerFrameTest, TheSceneShowsVelkaWithItsLook) {
    EXPECT_EQ(VehicleRegistry::Get().playerVehicle().get(), &car());
    EXPECT_EQ(Cash(), kStartCash);
}

}  // namespace
}  // namespace tv
