#pragma once
// A flat (or tilted) ground and one car, stepped at the fixed physics step.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/Physics.h"
#include "platform/vehicle/Vehicle.h"
#include "support/TestEngine.h"

namespace tv::test {

class VehicleFixture : public EngineFixture {
  protected:
    PhysicsWorld& world = engine().GetService<PhysicsWorld>();
    VehicleSettings& settings = engine().GetService<VehicleSettings>();

    GameObject& Ground(float slopeDeg = 0.0f) {
        GameObject& g = GameObject::Create("ground");
        g.transform().SetRotation(glm::angleAxis(glm::radians(slopeDeg), glm::vec3(1, 0, 0)));
        g.transform().SetPosition(g.transform().rotation() * glm::vec3(0, -0.5f, 0));
        g.AddComponent<BoxCollider>().size = {2000, 1, 4000};
        return g;
    }
    VehicleController& Car(glm::vec3 pos = {0, 0, 0}, glm::quat rot = glm::quat(1, 0, 0, 0),
                           VehicleDef def = DefaultVehicleDef()) {
        GameObject& root = GameObject::Create("car");
        root.transform().SetPositionAndRotation(pos, rot);
        return BuildVehicle(def, root);
    }

  public:
    void Step(int n = 1) { Frames(n, Time::kFixedDeltaTime); }

    static float Kmh(const VehicleController& c) { return c.speed; }
    // Drives straight at full throttle until the speed is reached (or the time runs out).
    float TimeTo(VehicleController& c, float kmh, float maxSeconds = 30.0f) {
        c.input.throttle = 1.0f;
        for (int i = 0; i < static_cast<int>(maxSeconds / Time::kFixedDeltaTime); ++i) {
            Step();
            if (c.speed >= kmh) return (i + 1) * static_cast<float>(Time::kFixedDeltaTime);
        }
        return 1e9f;
    }
    // Puts the car straight at a speed on the ground, wheels rolling.
    void Launch(VehicleController& c, float kmh) {
        Rigidbody& rb = *c.rigid();
        rb.SetVelocity(c.transform().forward() * (kmh / 3.6f));
        for (VehicleWheel* w : c.wheels()) w->angularVelocity = kmh / 3.6f / w->radius;
        int gear = 0;
        while (gear + 1 < static_cast<int>(c.gearRatios.size()) &&
               kmh / 3.6f / 0.33f * c.gearRatios[static_cast<std::size_t>(gear)] * c.finalRatio * 9.549f >
                   5000.0f)
            ++gear;
        c.currentGear = gear;
    }
    // Distance along the ground from a start point.
    static float Travelled(const VehicleController& c, glm::vec3 from) {
        glm::vec3 d = c.transform().position() - from;
        d.y = 0.0f;
        return glm::length(d);
    }
};

}  // namespace tv::test
