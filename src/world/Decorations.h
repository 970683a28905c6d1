#pragma once
// Decorative motion of the open world: the lighthouse beam, wind turbines, the drifting zeppelin, the
// pick between two aircraft and short-lived projectiles.
#include <glm/glm.hpp>

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace tv {

class Lighthouse final : public Component {
  public:
    static constexpr float kDegreesPerSecond = 40.0f;
    void LateUpdate() override;
};

class WindTurbine final : public Component {
  public:
    glm::vec3 axis{0.0f, 0.0f, 1.0f};
    float minSpeed = 20.0f, maxSpeed = 60.0f;
    float speed = 0.0f;  // degrees per second

    void Start() override;
    void Update() override;
};

class Zeeplin final : public Component {
  public:
    std::vector<glm::vec3> spawnPositions;
    void Start() override;
};

class PlaneController final : public Component {
  public:
    Ref<GameObject> plane1, plane2;
    void SetPlane();
};

class Projectile final : public Component {
  public:
    float timer = 0.0f;
    void Start() override;
    void Update() override;
};

}  // namespace tv
