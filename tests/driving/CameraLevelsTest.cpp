/*
 * Checks how a speed or jump camera's level turns into a prize and a required value, starting from
 * the map's base prize and requirement. A level outside the table gives no value, which is how a
 * camera retires.
 */
#include <gtest/gtest.h>

#include "driving/CameraLevels.h"

namespace tv {
namespace {

TEST(CameraLevelsTest, LevelsFollowTheTableAndRetireOutsideIt) {
    struct Case {
        bool jump;
        int level;
        std::optional<CameraLevelValues> expected;
    };
    const Case cases[] = {
        {false, 1, CameraLevelValues{1000, 80}},
        {false, 2, CameraLevelValues{2000, 85}},
        {false, 8, CameraLevelValues{18500, 180}},
        {false, 9, CameraLevelValues{26000, 160}},
        {false, 10, std::nullopt},
        {false, 0, std::nullopt},
        {true, 1, CameraLevelValues{1000, 80}},
        {true, 5, CameraLevelValues{6000, 110}},
        {true, 9, CameraLevelValues{21000, 160}},
        {true, -3, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.jump ? "jump " : "speed ") << c.level);
        auto v =
            CameraLevel(c.jump ? content::DefaultJumpCameraLevels() : content::DefaultSpeedCameraLevels(),
                        c.level, 1000, 80);
        ASSERT_EQ(v.has_value(), c.expected.has_value());
        // Retired levels have nothing further to compare, and reading the empty optional would be
        // undefined.
        if (!v) continue;
        EXPECT_EQ(v->prize, c.expected->prize);
        EXPECT_EQ(v->required, c.expected->required);
    }
}

TEST(CameraLevelsTest, AMapsExtraStepAddsOncePerLevelAboveTheFirst) {
    const auto& steps = content::DefaultSpeedCameraLevels();
    EXPECT_EQ(CameraLevel(steps, 1, 500, 60, 4)->required, 60);
    // The table adds 15 at level 3 and the map's extra step of 4 counts for the two levels above
    // the first, so 60 + 15 + 8 = 83.
    EXPECT_EQ(CameraLevel(steps, 3, 500, 60, 4)->required, 60 + 15 + 8);
}

}  // namespace
}  // namespace tv
