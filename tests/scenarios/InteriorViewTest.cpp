// The interior camera of every car in the catalogue looks out through the windscreen: the middle of
// the view is not covered by the car's own dashboard, steering wheel, pillars or roof.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleCatalogue.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "platform/vehicleview/VehicleCamera.h"
#include "support/GameHarness.h"

namespace tv::test {
namespace {

// Möller–Trumbore; true when the ray hits the triangle in front of its origin.
bool RayHitsTriangle(glm::vec3 o, glm::vec3 d, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 e1 = b - a, e2 = c - a, p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-9f) return false;
    const float inv = 1.0f / det;
    const glm::vec3 t = o - a;
    const float u = glm::dot(t, p) * inv;
    if (u < 0.0f || u > 1.0f) return false;
    const glm::vec3 q = glm::cross(t, e1);
    const float v = glm::dot(d, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return false;
    return glm::dot(e2, q) * inv > 0.0f;
}

// Whether a ray from the eye meets any of the car's opaque meshes (glass is looked through).
bool Blocked(GameObject& car, glm::vec3 eye, glm::vec3 dir) {
    for (MeshRenderer* r : car.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->mesh()) continue;
        bool glass = false;
        for (const auto& m : r->materials()) glass = glass || (m && m->shader() == ShaderKind::Glass);
        if (glass) continue;
        const glm::mat4& world = r->transform().localToWorldMatrix();
        const Mesh& mesh = *r->mesh();
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            glm::vec3 a = glm::vec3(world * glm::vec4(mesh.positions[mesh.indices[i]], 1));
            glm::vec3 b = glm::vec3(world * glm::vec4(mesh.positions[mesh.indices[i + 1]], 1));
            glm::vec3 c = glm::vec3(world * glm::vec4(mesh.positions[mesh.indices[i + 2]], 1));
            if (RayHitsTriangle(eye, dir, a, b, c)) return true;
        }
    }
    return false;
}

TEST(InteriorView, EveryCarSeesTheRoadThroughItsWindscreen) {
    GameHarness game;
    ASSERT_EQ(game.Run("waitscene 1_garage"), "ok");
    const int cars = static_cast<int>(VehicleCatalogue::Get().vehicles.size());
    ASSERT_GT(cars, 0);
    for (int i = 0; i < cars; ++i) {
        SCOPED_TRACE(VehicleCatalogue::Get().vehicles[static_cast<std::size_t>(i)].name);
        game.Run("pref set int selectedCar " + std::to_string(i));
        ASSERT_EQ(game.Run("load 2NormalFreeSorunsuzFinish"), "ok");
        VehicleCamera* view = FindObjectOfType<VehicleCamera>();
        ASSERT_NE(view, nullptr);
        view->SetMode(VehicleCameraMode::Interior);
        game.Run("frames 3");
        VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
        ASSERT_NE(car, nullptr);
        const Transform& eye = view->transform();
        // The middle of the view: 15 degrees either side, from 8 below the horizon to 8 above.
        int blocked = 0, rays = 0;
        for (int yaw = -15; yaw <= 15; yaw += 3)
            for (int pitch = -8; pitch <= 8; pitch += 2) {
                const glm::vec3 local = glm::normalize(glm::vec3(std::tan(glm::radians(float(yaw))),
                                                                 std::tan(glm::radians(float(pitch))), 1.0f));
                ++rays;
                if (Blocked(car->gameObject(), eye.position(), eye.rotation() * local)) ++blocked;
            }
        EXPECT_LE(blocked, rays / 10) << blocked << " of " << rays << " rays through the middle of the view "
                                      << "meet the car itself";
        // And the road ahead shows below the horizon, not only sky.
        const glm::vec3 down =
            eye.rotation() * glm::normalize(glm::vec3(0.0f, -std::tan(glm::radians(8.0f)), 1.0f));
        EXPECT_FALSE(Blocked(car->gameObject(), eye.position(), down)) << "the road ahead is hidden";
    }
}

}  // namespace
}  // namespace tv::test
