// The car bodies' shape where it meets the wheels and at the ends: the arches leave every wheel room to
// turn, and the shell's corners are rounded rather than box corners.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "ShippedCars.h"
#include "content/CarCatalogue.h"
#include "content/CarModel.h"
#include "content/CarShape.h"
#include "platform/engine/GameObject.h"
#include "support/TestEngine.h"

namespace tv::content {
namespace {

const std::vector<CarDescription>& Cars() {
    return ShippedCars();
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

using Key = std::tuple<long, long, long>;
Key KeyOf(glm::vec3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Over the shoulder the shell shades round: faces meeting there share one normal at each point.
TEST_F(CarBodyTest, TheShoulderSharesItsNormalsSoItShadesRound) {
    for (const auto& car : Cars()) {
        SCOPED_TRACE(car.name);
        GameObject& root = GameObject::Create(car.name);
        CarModelParts parts = BuildCarModel(car, root);
        const Mesh& body = *parts.body->mesh();
        const CarShape s = MakeCarShape(car);
        const SectionOutline o = s.SectionAt(0.0f);
        const SubMesh paint = body.submesh(0);
        std::map<Key, glm::vec3> normalAt;
        int points = 0, split = 0;
        for (std::uint32_t i = paint.indexOffset; i < paint.indexOffset + paint.indexCount; ++i) {
            const std::uint32_t v = body.indices[i];
            const glm::vec3 p = body.positions[v];
            if (std::abs(p.z) > 0.4f || p.y <= o.shoulderY + 0.005f || p.y >= o.sideTop - 0.005f) continue;
            if (std::abs(p.x) < o.hw - o.topRound) continue;
            auto [it, fresh] = normalAt.emplace(KeyOf(p), body.normals[v]);
            if (fresh)
                ++points;
            else if (glm::dot(it->second, body.normals[v]) < 0.999f)
                ++split;
        }
        EXPECT_GT(points, 8);
        EXPECT_EQ(split, 0);
    }
}

// Every edge of the glass meets its seal, so no window shows a gap between the glass and its frame.
TEST_F(CarBodyTest, EveryWindowEdgeMeetsItsSeal) {
    for (const auto& car : Cars()) {
        SCOPED_TRACE(car.name);
        GameObject& root = GameObject::Create(car.name);
        CarModelParts parts = BuildCarModel(car, root);
        const Mesh& glass = *parts.glass->mesh();
        const Mesh& body = *parts.body->mesh();
        auto edgeOf = [](glm::vec3 a, glm::vec3 b) {
            Key ka = KeyOf(a), kb = KeyOf(b);
            return ka < kb ? std::make_pair(ka, kb) : std::make_pair(kb, ka);
        };
        std::map<std::pair<Key, Key>, int> glassEdges;
        for (std::size_t t = 0; t + 2 < glass.indices.size(); t += 3)
            for (int k = 0; k < 3; ++k)
                ++glassEdges[edgeOf(glass.positions[glass.indices[t + k]],
                                    glass.positions[glass.indices[t + (k + 1) % 3]])];
        std::set<std::pair<Key, Key>> trimEdges;
        const SubMesh trim = body.submesh(1);
        for (std::uint32_t t = trim.indexOffset; t + 2 < trim.indexOffset + trim.indexCount; t += 3)
            for (int k = 0; k < 3; ++k)
                trimEdges.insert(edgeOf(body.positions[body.indices[t + k]],
                                        body.positions[body.indices[t + (k + 1) % 3]]));
        int outline = 0, open = 0;
        for (const auto& [edge, uses] : glassEdges) {
            if (uses != 1) continue;  // inside a window (a diagonal or between two cells)
            ++outline;
            if (!trimEdges.count(edge)) ++open;
        }
        EXPECT_GT(outline, 12);
        EXPECT_EQ(open, 0);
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
