#include "ViewFixture.h"

#include "platform/render/Mesh.h"

namespace tv::test {
namespace {

class SkidMarksTest : public ViewFixture {
  protected:
    SkidMarks& Marks() {
        GameObject& g = GameObject::Create("SkidMarks");
        return g.AddComponent<SkidMarks>();
    }
    static SkidSegment Piece(glm::vec3 from, glm::vec3 to, float intensity = 1.0f) {
        SkidSegment s;
        s.from = from;
        s.to = to;
        s.width = 0.2f;
        s.intensity = intensity;
        return s;
    }
    // Feeds a straight strip in 5 cm steps, like a wheel sampled every physics step.
    static void Drive(SkidMarks& m, std::uint64_t strip, float fromZ, float toZ, float x = 0.0f) {
        for (float z = fromZ; z < toZ - 1e-4f; z += 0.05f)
            m.AddSegment(Piece({x, 0, z}, {x, 0, z + 0.05f}), strip);
    }
};

TEST_F(SkidMarksTest, PiecesBecomeJoinedStripsOnTheGround) {
    SkidMarks& m = Marks();
    Drive(m, 1, 0.0f, 3.0f);
    // Short pieces merge: 3 m of strip in quads of about minSegmentLengthM (the rest still pending).
    EXPECT_EQ(m.liveSegmentCount(), 6u);
    m.RebuildIfDirty();
    const Mesh& mesh = *m.mesh();
    ASSERT_EQ(mesh.vertexCount(), 24u);
    ASSERT_EQ(mesh.indices.size(), 36u);
    EXPECT_EQ(mesh.Validate(), "");
    for (std::size_t q = 1; q < 6; ++q) {
        // Each quad starts on the previous one's end edge: no gaps, no overlaps.
        EXPECT_EQ(mesh.positions[q * 4 + 0], mesh.positions[(q - 1) * 4 + 3]);
        EXPECT_EQ(mesh.positions[q * 4 + 1], mesh.positions[(q - 1) * 4 + 2]);
    }
    for (const glm::vec3& p : mesh.positions) {
        EXPECT_NEAR(p.y, m.liftM, 1e-6f);
        EXPECT_NEAR(std::fabs(p.x), 0.1f, 1e-5f);  // the tyre's width
    }
    // Facing up, dark, fully drawn while fresh.
    glm::vec3 a = mesh.positions[mesh.indices[0]], b = mesh.positions[mesh.indices[1]],
              c = mesh.positions[mesh.indices[2]];
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    Color shade = UnpackRgba8(mesh.colors[0]);
    EXPECT_LT(shade.r, 0.1f);
    EXPECT_NEAR(shade.a, m.maxAlpha, 0.01f);

    // A break, or a jump of the wheel (a teleport), starts a new strip instead of a streak across.
    m.BreakStrip(1);
    Drive(m, 1, 10.0f, 11.0f);
    m.AddSegment(Piece({0, 0, 11.0f}, {0, 0, 30.0f}), 1);
    Drive(m, 1, 30.0f, 31.0f);
    m.RebuildIfDirty();
    EXPECT_EQ(m.liveSegmentCount(), 10u);
    for (std::size_t q = 0; q < m.liveSegmentCount(); ++q) {
        float length = std::fabs(mesh.positions[q * 4 + 3].z - mesh.positions[q * 4].z);
        EXPECT_LT(length, 0.6f) << q;
    }
    // Bad input draws nothing.
    m.AddSegment(Piece({0, 0, 0}, {std::nanf(""), 0, 0}), 2);
    EXPECT_EQ(m.liveSegmentCount(), 10u);
}

TEST_F(SkidMarksTest, OldMarksFadeAndAreRecycled) {
    SkidMarks& m = Marks();
    struct Case {
        float age, alpha;
    };
    for (Case c :
         {Case{0, 1}, Case{45, 1}, Case{52.5f, 0.5f}, Case{59.9f, 0.00667f}, Case{60, 0}, Case{90, 0}})
        EXPECT_NEAR(m.FadeAt(c.age), c.alpha, 1e-3f) << c.age;

    Drive(m, 1, 0.0f, 2.0f);
    std::size_t first = m.liveSegmentCount();
    ASSERT_GT(first, 0u);
    Seconds(52.5);
    m.RebuildIfDirty();
    EXPECT_NEAR(UnpackRgba8(m.mesh()->colors[0]).a, 0.5f * m.maxAlpha, 0.02f);
    Drive(m, 2, 0.0f, 1.0f, 3.0f);  // a fresh strip beside it stays dark
    m.RebuildIfDirty();
    EXPECT_NEAR(UnpackRgba8(m.mesh()->colors.back()).a, m.maxAlpha, 0.01f);
    Seconds(8.0);
    Frames(1);
    EXPECT_EQ(m.liveSegmentCount(), m.mesh()->vertexCount() / 4);
    EXPECT_LT(m.liveSegmentCount(), first + 3u);  // the first strip is gone
    for (const glm::vec3& p : m.mesh()->positions) EXPECT_NEAR(p.x, 3.0f, 0.2f);

    // A full ring reuses its oldest slots: the newest marks are always there.
    m.Clear();
    m.maxSegments = 8;
    Drive(m, 3, 0.0f, 20.0f);
    m.RebuildIfDirty();
    EXPECT_EQ(m.liveSegmentCount(), 8u);
    EXPECT_EQ(m.mesh()->vertexCount(), 32u);
    EXPECT_GT(m.mesh()->positions.back().z, 19.5f);
    EXPECT_GT(m.mesh()->positions.front().z, 15.0f);
}

TEST_F(SkidMarksTest, ADriftingCarLeavesMarksAndSmoke) {
    Ground();
    VehicleController& car = Car();
    TyreSmoke& smoke = car.gameObject().AddComponent<TyreSmoke>();
    SkidMarks& m = Marks();
    Steps(10);
    Launch(car, 70.0f);
    car.input.handbrake = 1.0f;
    car.input.steer = 1.0f;
    bool smoked = false;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        for (const Ref<ParticleSystem>& ps : smoke.systems())
            smoked = smoked || ps->emissionMultiplier > 0.2f;
    }
    EXPECT_TRUE(smoked);
    ASSERT_EQ(smoke.systems().size(), 2u);
    EXPECT_GT(smoke.systems()[0]->particleCount() + smoke.systems()[1]->particleCount(), 10u);
    EXPECT_GT(m.liveSegmentCount(), 10u);
    ASSERT_GT(m.mesh()->vertexCount(), 0u);
    // On the ground, under where the car went.
    for (const glm::vec3& p : m.mesh()->positions) EXPECT_NEAR(p.y, m.liftM, 0.03f);
    // Gripping again: the smoke stops.
    car.input = {};
    car.rigid()->SetVelocity({0, 0, 0});
    car.rigid()->SetAngularVelocity({0, 0, 0});
    for (VehicleWheel* w : car.wheels()) w->angularVelocity = 0.0f;
    Steps(20);
    for (const Ref<ParticleSystem>& ps : smoke.systems()) EXPECT_EQ(ps->emissionMultiplier, 0.0f);
}

TEST(TyreSmokeAmount, ThickensWithSlip) {
    EXPECT_EQ(SmokeAmount(0.1f, 0.1f, true, 60.0f), 0.0f);   // gripping
    EXPECT_EQ(SmokeAmount(0.0f, 0.6f, false, 60.0f), 0.0f);  // in the air
    float wisp = SmokeAmount(0.0f, 0.22f, true, 60.0f);
    float drift = SmokeAmount(0.0f, 0.5f, true, 60.0f);
    float hard = SmokeAmount(0.0f, 1.0f, true, 60.0f);
    EXPECT_GT(wisp, 0.0f);
    EXPECT_GT(drift, wisp);
    EXPECT_GE(hard, drift);
    EXPECT_LT(SmokeAmount(0.0f, 0.5f, true, 3.0f), drift * 0.5f);  // slow roll, wheels turned
    EXPECT_GT(SmokeAmount(2.0f, 0.0f, true, 0.0f), 0.5f);          // burnout at a standstill
    EXPECT_EQ(SmokeAmount(std::nanf(""), 0.0f, true, 10.0f), 0.0f);
}

}  // namespace
}  // namespace tv::test
