// The car bodies' shape where it meets the wheels and at the ends: the arches leave every wheel room to
// turn, and the shell's corners are rounded rather than box corners.
#include <gtest/gtest.h>

#include <cmath>

#include "content/CarCatalogue.h"
#include "content/CarModel.h"
#include "content/CarShape.h"
#include "platform/engine/GameObject.h"
#include "support/TestEngine.h"

namespace tv::content {
namespace {

const std::vector<CarDescription>& Cars() {
    static const std::vector<CarDescription> cars = [] {
        auto r = LoadCarCatalogue(std::filesystem::path(TARVANO_SOURCE_DIR) / "assets" / "cars.json");
        EXPECT_TRUE(r.ok()) << r.error;
        return r.cars;
    }();
    return cars;
}

class CarBodyTest : public test::EngineFixture {};

// No part of the body (shell, arch lips, bumpers, skirts) reaches into the space a wheel sweeps as it
// spins and rides up a little on its spring.
TEST_F(CarBodyTest, EveryArchLeavesItsWheelRoomToSpinAndRise) {
    for (const auto& car : Cars()) {
        SCOPED_TRACE(car.name);
        GameObject& root = GameObject::Create(car.name);
        CarModelParts parts = BuildCarModel(car, root);
        const Mesh& body = *parts.body->mesh();
        const float r = car.dimensions.wheelRadiusM, halfWidth = car.dimensions.wheelWidthM * 0.5f;
        for (int w = 0; w < 4; ++w) {
            const glm::vec3 centre = WheelPositionOf(car, static_cast<WheelPosition>(w));
            int inside = 0;
            for (std::size_t t = 0; t + 2 < body.indices.size(); t += 3) {
                // Triangle centroids too, so a face spanning the tyre without a vertex in it is caught.
                const glm::vec3 a = body.positions[body.indices[t]], b = body.positions[body.indices[t + 1]],
                                c = body.positions[body.indices[t + 2]];
                for (glm::vec3 p : {a, b, c, (a + b + c) / 3.0f}) {
                    if (std::abs(p.x - centre.x) > halfWidth) continue;
                    // The wheel as it rises 2 cm: a stadium in the side view.
                    float dy = std::max(0.0f, std::abs(p.y - centre.y - 0.01f) - 0.01f);
                    if (std::hypot(p.z - centre.z, dy) < r + 0.01f) ++inside;
                }
            }
            EXPECT_EQ(inside, 0) << WheelName(w);
        }
    }
}

TEST_F(CarBodyTest, TheShellsCornersAreRoundedInPlanAndAtTheTopEdge) {
    for (const auto& car : Cars()) {
        SCOPED_TRACE(car.name);
        const CarShape s = MakeCarShape(car);
        for (float end : {s.bodyFront, s.bodyRear}) {
            const float in = end > 0 ? -s.endRoundLength : s.endRoundLength;
            const SectionOutline atEnd = s.SectionAt(end), inside = s.SectionAt(end + in);
            EXPECT_LT(atEnd.hw, s.HalfWidthAt(end) - 0.9f * s.endRoundPlan);
            EXPECT_LT(atEnd.top, s.TopAt(end) - 0.9f * s.endRoundTop);
            EXPECT_NEAR(inside.hw, s.HalfWidthAt(end + in), 1e-4f) << "the corner has ended";
            // Half way round the corner the shell has drawn in by less than half its depth: a curve, not
            // a chamfer.
            const SectionOutline half = s.SectionAt(end + in * 0.5f);
            EXPECT_GT(half.hw, s.HalfWidthAt(end + in * 0.5f) - 0.5f * s.endRoundPlan);
        }
        // The arch lips reach the stated width and no further.
        float reach = 0;
        for (float axle : {s.zFrontAxle, s.zRearAxle}) {
            const glm::vec2 span = s.ArchLipAngles(axle);
            for (int i = 0; i <= 8; ++i)
                reach = std::max(reach, s.ArchLipPoint(axle, span.x + (span.y - span.x) * i / 8.0f,
                                                       s.archRadius + s.archLipWidth, s.archLipProud)
                                            .x);
        }
        EXPECT_LE(reach, car.dimensions.widthM * 0.5f + 1e-3f);
        EXPECT_GT(reach, s.trackHalf + s.wheelWidth * 0.5f) << "the lips cover the tyres";
    }
}

// Weak phones draw several cars at once: the body, its glass and lamps stay within a modest budget
// (the wheels and the interior have their own).
TEST_F(CarBodyTest, EveryBodyStaysWithinItsTriangleBudget) {
    for (const auto& car : Cars()) {
        SCOPED_TRACE(car.name);
        GameObject& root = GameObject::Create(car.name);
        CarModelParts parts = BuildCarModel(car, root);
        std::size_t shell = 0, all = 0;
        for (MeshRenderer* r : {&*parts.body, &*parts.glass, &*parts.lamps})
            shell += r->mesh()->triangleCount();
        for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>())
            all += r->mesh()->triangleCount();
        RecordProperty(car.name + "_shell", static_cast<int>(shell));
        RecordProperty(car.name + "_car", static_cast<int>(all));
        EXPECT_LT(shell, 4000u);
    }
}

}  // namespace
}  // namespace tv::content
