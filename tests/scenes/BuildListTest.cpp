#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "scenes/GameScenes.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

// Scripts, saved data and the boot step load scenes by these names and indices; the build list must
// put each scene where the names header says, and build every one of them.
TEST(BuildList, EveryNamedSceneSitsAtItsIndex) {
    struct Named {
        const char* name;
        int index;
    };
    const Named named[] = {
        {scenes::kBoot, scenes::kBootIndex},
        {scenes::kGarage, scenes::kGarageIndex},
        {scenes::kFreeDrive, scenes::kFreeDriveIndex},
    };
    std::vector<SceneDef> list = scenes::BuildList();
    ASSERT_EQ(list.size(), static_cast<std::size_t>(scenes::kSceneCount));
    Engine engine;
    engine.SetBuildList(list);
    for (const Named& n : named) {
        EXPECT_EQ(engine.BuildIndexOf(n.name), n.index) << n.name;
        EXPECT_TRUE(list[static_cast<std::size_t>(n.index)].build) << n.name;
    }
    EXPECT_STREQ(scenes::kGarage, "1_garage");
    EXPECT_EQ(scenes::kGarageIndex, 1);
}

}  // namespace
}  // namespace tv
