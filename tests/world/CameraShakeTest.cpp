/*
 * Checks how explosions shake the camera: a TraumaInducer adds trauma to the StressReceiver
 * according to distance, and the receiver turns trauma into a position and rotation offset that
 * fades with time. The tests read the receiver's stored trauma and last offsets and compare them
 * with the camera's transform. Two kinds of camera matter: one that nothing else moves, where the
 * shake must take its own offset back, and one that a rig places anew each frame, where it must
 * add the whole offset.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "support/TestEngine.h"
#include "world/StressReceiver.h"
#include "world/TraumaInducer.h"

namespace tv::test {
namespace {

// Places its camera every frame, as the driving camera does.
class Rig final : public Component {
  public:
    // The rig keeps its own pose and never reads the transform back, so a shake offset cannot
    // creep into its path. That makes it the reference the camera is compared with.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    void LateUpdate() override {
        position += glm::vec3(0.0f, 0.0f, 0.3f);
        // The product is not normalised here, so it may stray slightly from unit length; the
        // transform normalises what it is given.
        rotation = glm::angleAxis(0.01f, glm::vec3(0, 1, 0)) * rotation;
        transform().SetLocalPosition(position);
        transform().SetLocalRotation(rotation);
    }
};

class CameraShakeTest : public EngineFixture {
  protected:
    StressReceiver& MainCamera(glm::vec3 at = {0, 0, 0}) {
        GameObject& g = GameObject::Create("MainCamera");
        // The tag marks the object as the camera for the sources; the receiver added below is what
        // takes the trauma.
        g.SetTag("MainCamera");
        g.transform().SetPosition(at);
        return g.AddComponent<StressReceiver>();
    }
    static void Source(glm::vec3 at, float range = 45.0f) {
        GameObject& g = GameObject::Create("Explosion");
        g.transform().SetPosition(at);
        g.AddComponent<TraumaInducer>().Range = range;
    }
};

TEST_F(CameraShakeTest, SourcesAddTraumaByDistanceUpToOne) {
    StressReceiver& cam = MainCamera({10, 2, 5});
    cam.SetEnabled(false);  // no decay while the sources are read
    Source({10, 2, 5});
    Source({10, 2, 5});
    Frames(1);
    EXPECT_FLOAT_EQ(cam._trauma, 0.4f) << "two sources at the camera with the defaults";
    // Eight more sources at 0.2 each would bring 0.4 up to 2.0, so the cap has to act.
    for (int i = 0; i < 8; ++i) Source({10, 2, 5});
    Frames(1);
    EXPECT_FLOAT_EQ(cam._trauma, 1.0f) << "never above one";

    struct Case {
        float distance;
        float trauma;
    };
    // The fall-off is 0.2 × (1 - (distance / range)²): at 22.5 of 45 m that is 0.2 × 0.75 = 0.15,
    // where a straight line would give 0.1. Beyond the range it stays at 0 and does not go
    // negative.
    for (Case c : {Case{45.0f, 0.0f}, Case{60.0f, 0.0f}, Case{22.5f, 0.15f}, Case{0.0f, 0.2f}}) {
        // Sources from earlier rounds still exist. An exact result after this reset therefore also
        // shows that each source adds its trauma once.
        cam._trauma = 0.0f;
        Source({10 + c.distance, 2, 5});
        Frames(1);
        EXPECT_FLOAT_EQ(cam._trauma, c.trauma) << "source " << c.distance << " m away";
    }
    cam._trauma = 0.0f;
    // Distance and range are both 0 here, so an unguarded division would give 0 / 0, which is not
    // a number.
    Source({10, 2, 5}, 0.0f);
    Frames(1);
    EXPECT_EQ(cam._trauma, 0.0f) << "a source with no range shakes nothing";
    // A NaN that got into the sum would stay there, since adding to it or decaying it gives NaN
    // again.
    cam.InduceStress(std::numeric_limits<float>::quiet_NaN());
    cam.InduceStress(-3.0f);
    EXPECT_EQ(cam._trauma, 0.0f);
}

TEST_F(CameraShakeTest, ASourceWithoutAShakingCameraDoesNothing) {
    Source({0, 0, 0});
    // This object has the tag but no receiver, so finding the camera is not enough to have
    // something to shake.
    GameObject::Create("MainCamera").SetTag("MainCamera");
    Source({0, 0, 0});
    Frames(2);  // no receiver anywhere: nothing to shake, nothing crashes
}

TEST_F(CameraShakeTest, AStillCameraShakesWithinTheLimitsAndEndsExactlyWhereItWas) {
    GameObject& parent = GameObject::Create("Mount");
    // A moved and turned parent makes local and world pose differ, so a shake applied in the wrong
    // space would show.
    parent.transform().SetPositionAndRotation({3, 4, 5}, glm::angleAxis(0.7f, glm::vec3(0, 1, 0)));
    StressReceiver& cam = MainCamera();
    cam.transform().SetParent(&parent.transform(), false);
    const glm::vec3 p0{0.2f, 1.5f, -6.0f};
    const glm::quat r0 = glm::angleAxis(0.3f, glm::normalize(glm::vec3(1, 1, 0)));
    cam.transform().SetLocalPosition(p0);
    cam.transform().SetLocalRotation(r0);
    const glm::quat stored = cam.transform().localRotation();
    cam.InduceStress(0.5f);
    float moved = 0.0f;
    for (int i = 0; i < 20; ++i) {
        // Taken before the frame, because the offset limits scale with it: trauma 0.5 allows 0.375
        // per position axis and 2.5 per rotation axis.
        const float trauma = cam._trauma;
        Frames(1);
        const glm::vec3 offset = cam.transform().localPosition() - p0;
        EXPECT_NEAR(glm::length(offset - cam._lastPosition), 0.0f, 1e-5f);
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(std::abs(cam._lastPosition[k]), 0.75f * trauma + 1e-6f);
            EXPECT_LE(std::abs(cam._lastRotation[k]), 5.0f * trauma + 1e-6f);
        }
        // Trauma falls by 1 per second, so 0.5 lasts half a second.
        EXPECT_NEAR(cam._trauma, std::max(0.0f, trauma - static_cast<float>(kFrame)), 1e-6f);
        moved = std::max(moved, glm::length(offset));
    }
    EXPECT_GT(moved, 0.01f) << "the camera visibly shook";
    Seconds(0.5);
    EXPECT_EQ(cam._trauma, 0.0f);
    // No tolerance here: adding and removing offsets frame after frame must leave no rounding
    // error in the resting position.
    EXPECT_EQ(cam.transform().localPosition(), p0);
    // The transform normalises every rotation it is given, which may move the last bit.
    EXPECT_NEAR(std::abs(glm::dot(cam.transform().localRotation(), stored)), 1.0f, 1e-6f);
    EXPECT_EQ(cam._lastPosition, glm::vec3(0.0f));
    EXPECT_EQ(cam._lastRotation, glm::vec3(0.0f));
}

TEST_F(CameraShakeTest, OnADrivenCameraTheShakeGoesOnTopOfTheRigsPoseAndNeverDrifts) {
    GameObject& g = GameObject::Create("MainCamera");
    Rig& rig = g.AddComponent<Rig>();
    StressReceiver& cam = g.AddComponent<StressReceiver>();  // after the rig, as the driving scene has it
    cam.InduceStress(0.6f);
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_NEAR(glm::length(g.transform().localPosition() - rig.position - cam._lastPosition), 0.0f,
                    1e-4f)
            << "frame " << i << ": the whole offset, not the change since the last frame";
    }
    // Trauma 0.6 is used up after 0.6 s, so the rig's bare pose must show by the end of this
    // second.
    Seconds(1.0);
    EXPECT_EQ(g.transform().localPosition(), rig.position);
    EXPECT_EQ(g.transform().localRotation(), glm::normalize(rig.rotation));
}

TEST_F(CameraShakeTest, NoTraumaNeverShakesWhateverTheExponent) {
    StressReceiver& cam = MainCamera({1, 2, 3});
    // Zero to the power of zero is 1, so without a check for no trauma this exponent would give a
    // full shake.
    cam.TraumaExponent = 0.0f;
    Frames(5);
    EXPECT_EQ(cam.transform().position(), glm::vec3(1, 2, 3));
    cam.TraumaExponent = 2.0f;
    cam._trauma = 0.5f;
    EXPECT_FLOAT_EQ(cam.Shake(), 0.25f);
}

}  // namespace
}  // namespace tv::test
