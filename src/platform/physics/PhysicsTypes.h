#pragma once
// Value types shared by the physics components and queries: force modes, body constraints, surface
// materials, ray-cast hits and collision reports.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace tv {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

enum class ForceMode {
    Force,           // N, spread over the physics step
    Acceleration,    // m/s², spread over the step, mass ignored
    Impulse,         // N·s, at once
    VelocityChange,  // m/s, at once, mass ignored
};

// Bit flags that freeze a body's motion along world axes.
enum RigidbodyConstraints : std::uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// Contact response of a collider's surface (Bullet friction and restitution).
struct PhysicMaterial {
    float friction = 0.6f;
    float bounciness = 0.0f;
};

// One ray-cast result. The pointers are valid until the end of the frame that produced them.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
    Transform* transform() const;    // the rigidbody's transform, else the collider's
};

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // points from the other collider towards this one
    float separation = 0.0f;
};

// A collision report, as seen from one side: everything named here is the other side.
// Valid only during the callback that receives it.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;  // the other rigidbody's object, else the other collider's
    glm::vec3 relativeVelocity{
        0.0f};                // this side's velocity minus the other's, at the contact, before the step
    glm::vec3 impulse{0.0f};  // total impulse applied to this side during the step (N·s)
    std::vector<ContactPoint> contacts;
};

}  // namespace tv
