#pragma once
// Decorative motion of the open world: the lighthouse beam, wind turbines, the drifting zeppelin, the
// pick between two aircraft and short-lived projectiles.
#include <glm/glm.hpp>

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace tv {

// Turns the lamp (its object) about its own up axis, after everything else has moved for the frame.
class Lighthouse final : public Component {
  public:
    static constexpr float kDegreesPerSecond = 40.0f;
    void LateUpdate() override;
};

// Turns at a speed drawn at start; one in five switches itself off then and never turns.
class WindTurbine final : public Component {
  public:
    glm::vec3 axis{0.0f, 0.0f, 1.0f};
    float minSpeed = 20.0f, maxSpeed = 60.0f;
    float speed = 0.0f;  // degrees per second

    void Start() override;
    void Update() override;
};

// Starts at one of its spawn positions (world space; none: where it stands), turned a random whole number
// of degrees, and drifts there for ever on a slow punch of its local position.
class Zeeplin final : public Component {
  public:
    std::vector<glm::vec3> spawnPositions;
    static constexpr glm::vec3 kPunch{50.0f, 15.0f, 30.0f};
    static constexpr float kPunchSeconds = 240.0f;
    void Start() override;
};

// Shows one of two aircraft, picked at random on each call (animation events, UI controls).
class PlaneController final : public Component {
  public:
    Ref<GameObject> plane1, plane2;
    void SetPlane();
};

// Removes its object kLifetimeSeconds after its start.
class Projectile final : public Component {
  public:
    float timer = 0.0f;
    static constexpr float kLifetimeSeconds = 5.0f;
    void Start() override;
    void Update() override;
};

}  // namespace tv
