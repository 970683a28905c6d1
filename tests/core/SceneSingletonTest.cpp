/*
 * Checks how a scene-wide instance is looked up: a cached object first, then one already in the
 * scene, and a newly created one when there is none.
 */
#include <gtest/gtest.h>

#include "core/SceneSingleton.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

class Manager : public SceneSingleton<Manager> {};

using SceneSingletonTest = test::EngineFixture;

TEST_F(SceneSingletonTest, FindsCachesAndCreatesWhenMissing) {
    Manager& created = Manager::Instance();
    EXPECT_EQ(created.gameObject().name(), "Manager") << "a new object named after the class";
    EXPECT_EQ(&Manager::Instance(), &created);
    Destroy(created.gameObject());
    // Without this frame the lookup below might still meet the object that Destroy was asked to
    // remove.
    Frames(1);
    auto& placed = GameObject::Create("Placed").AddComponent<Manager>();
    EXPECT_EQ(&Manager::Instance(), &placed) << "a destroyed cache counts as none; the scene's one is found";
    GameObject::Create("Second").AddComponent<Manager>();
    EXPECT_EQ(&Manager::Instance(), &placed) << "never swaps or removes duplicates";
    EXPECT_EQ(FindObjectsOfType<Manager>().size(), 2u);
}

}  // namespace
}  // namespace tv
