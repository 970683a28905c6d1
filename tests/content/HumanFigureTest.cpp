/*
 * Builds seeded human figures in a test engine and checks the skinned mesh behind each one: its
 * shape, its colours and when skinning or the head is left out. The fixture's Figure builds and
 * finishes a figure under a new holder, MainCamera places the tagged camera, and Posed reads the
 * mesh bounds. Tests run frames between moving a bone or the camera and reading those bounds,
 * since the mesh follows during a frame. The clip test needs no scene and only matches track names
 * to bones.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/ContentCache.h"
#include "content/HumanFigure.h"
#include "platform/render/Camera.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

using content::HumanFigureParts;

class HumanFigureTest : public EngineFixture {
  protected:
    // The root is moved between building and finishing, so FinishHumanFigure already finds the
    // figure at its place.
    HumanFigureParts Figure(std::uint32_t seed, glm::vec3 at = {0, 0, 0}) {
        GameObject& holder = GameObject::Create("holder");
        HumanFigureParts parts = content::BuildHumanFigure(holder.transform(), seed);
        parts.root->transform().SetPosition(at);
        content::FinishHumanFigure(parts, nullptr);
        return parts;
    }
    Camera& MainCamera(glm::vec3 at) {
        GameObject& g = GameObject::Create("camera");
        g.SetTag("MainCamera");
        g.transform().SetPosition(at);
        return g.AddComponent<Camera>();
    }
    // The skinned mesh's bounds, in the figure's root space.
    static Bounds Posed(const HumanFigureParts& p) { return p.renderer->mesh()->bounds(); }
};

TEST_F(HumanFigureTest, EachFigureIsOneRendererOverASharedBindPoseWithItsOwnColours) {
    MainCamera({0, 1.6f, -5});
    // Counted before the first figure, so the later difference is what all eight added together:
    // one mesh, not eight.
    const std::size_t meshesBefore = content::ContentCache::Get().meshCount();
    std::set<std::vector<std::uint32_t>> looks;
    for (std::uint32_t seed = 0; seed < 8; ++seed) {
        HumanFigureParts p = Figure(seed);
        EXPECT_EQ(p.root->GetComponentsInChildren<MeshRenderer>().size(), 1u) << "one draw per figure";
        looks.insert(p.renderer->mesh()->colors);
    }
    EXPECT_EQ(content::ContentCache::Get().meshCount(), meshesBefore + 1) << "one bind pose for all";
    // Each entry is a whole vertex colour array; with eight seeds, at most two may repeat an
    // earlier look.
    EXPECT_GE(looks.size(), 6u) << "seeds vary the clothes";
    Frames(1);
    HumanFigureParts p = Figure(3);
    Frames(1);
    const Bounds b = Posed(p);
    EXPECT_NEAR(b.min.y, 0.0f, 0.03f) << "standing on the ground";
    EXPECT_NEAR(b.max.y, 1.78f, 0.06f);
}

TEST_F(HumanFigureTest, TheMeshFollowsItsBonesNearTheCameraAndHoldsItsPoseFarAway) {
    MainCamera({0, 1.6f, -5});
    HumanFigureParts nearby = Figure(1);
    HumanFigureParts far = Figure(2, {0, 0, 120});
    Frames(1);
    // The camera is at z -5, so this figure at z 120 is 125 m away and the other 5 m. The first
    // frame gives both a pose, and this height is the reference for the far one.
    const float farTop = Posed(far).max.y;
    for (HumanFigureParts* p : {&nearby, &far})
        p->bone(content::kUpperArmR).transform().SetLocalEulerAngles({0, 0, 170});  // arm straight up
    Frames(1);
    EXPECT_GT(Posed(nearby).max.y, 2.0f) << "the raised hand is above the head";
    EXPECT_TRUE(nearby.skin->animating());
    EXPECT_FALSE(far.skin->animating());
    EXPECT_FLOAT_EQ(Posed(far).max.y, farTop) << "a figure beyond 80 m is not re-skinned";
}

TEST_F(HumanFigureTest, ACameraAtTheEyesHidesTheHeadAndNeck) {
    HumanFigureParts p = Figure(5);
    Camera& cam = MainCamera({0, 1.6f, 0.08f});
    Frames(2);
    EXPECT_TRUE(p.skin->headHidden());
    EXPECT_LT(Posed(p).max.y, 1.535f) << "nothing drawn above the shoulders (the head folds into its joint)";
    cam.transform().SetPosition({0, 1.6f, -3});
    Frames(2);
    EXPECT_FALSE(p.skin->headHidden());
    EXPECT_GT(Posed(p).max.y, 1.7f);
}

TEST_F(HumanFigureTest, TheClipsNameTheFiguresBones) {
    std::set<std::string> bones;
    for (int b = 0; b < content::kHumanBoneCount; ++b)
        bones.insert(content::HumanBoneName(static_cast<content::HumanBone>(b)));
    std::set<std::string> states;
    for (const AnimationClip& clip : content::HumanClips()) {
        states.insert(clip.name);
        for (const BoneTrack& t : clip.tracks) EXPECT_TRUE(bones.count(t.bone)) << clip.name << " " << t.bone;
        for (const ParameterTrack& t : clip.parameterTracks) EXPECT_TRUE(bones.count(t.bone)) << clip.name;
    }
    // Comparing whole sets makes an extra clip fail as well as a missing one.
    EXPECT_EQ(states, (std::set<std::string>{"idle2", "cheer", "claphands", "drive"}));
}

}  // namespace
}  // namespace tv::test
