// The loading screen stays up over the woken scene for the warm-up frames, then goes.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

// Counts wake-ups in a static because the component is created inside the scene's build function,
// out of the test's reach. The count is reset before each load.
struct Woken : Component {
    static inline int count = 0;
    void Awake() override { ++count; }
};

struct View : LoadingScreenView {
    bool shown = false;
    void Show(const std::string&) override { shown = true; }
    void SetProgress(float) override {}
    void Hide() override { shown = false; }
};

class SceneLoaderWarmUpTest : public test::EngineFixture {};

TEST_F(SceneLoaderWarmUpTest, WarmUpFramesKeepTheScreenOverTheAwakeScene) {
    engine().SetBuildList(
        {{"boot", [](SceneBuild&) {}},
         {"garage", [](SceneBuild&) { GameObject::Create("thing").AddComponent<Woken>(); }}});
    // Zero checks that no warm-up frame appears at all; two checks the exact count. The second
    // round loads the scene that is already active.
    for (int warmUp : {0, 2}) {
        SceneLoader& loader = engine().GetService<SceneLoader>();
        View view;
        loader.SetView(&view);
        loader.SetWarmUpFrames(warmUp);
        std::string loaded;
        loader.SetOnLoaded([&](const std::string& name) { loaded = name; });
        Woken::count = 0;
        ASSERT_TRUE(loader.LoadScene("garage"));
        int warmFrames = 0;
        // The limit of 20 frames turns a load that never finishes into a failed check instead of a
        // hang.
        for (int i = 0; i < 20 && loader.isLoading(); ++i) {
            Frames(1);
            if (loader.isWarmingUp()) {
                ++warmFrames;
                EXPECT_EQ(Woken::count, 1) << "the scene is awake while it warms up";
                EXPECT_TRUE(view.shown) << "and still covered";
                // The loaded callback must wait until the warm-up is over.
                EXPECT_TRUE(loaded.empty());
            }
        }
        EXPECT_EQ(warmFrames, warmUp);
        EXPECT_FALSE(loader.isLoading());
        EXPECT_FALSE(view.shown);
        EXPECT_EQ(loaded, "garage");
        // The view is a local of this round, so the loader must let go of it before it is
        // destroyed.
        loader.SetView(nullptr);
    }
}

}  // namespace
}  // namespace tv
