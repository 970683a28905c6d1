#pragma once
// The physics world: one per engine, on Bullet 3. The engine calls OnPhysicsStep after every
// component's FixedUpdate; the world then brings bodies and colliders up to date, takes one fixed
// step, writes the body poses back to their transforms, and hands the step's trigger and collision
// events to the components of both sides (and to their Rigidbody's object), all at that one place.
// Nothing steps while the time scale is 0 because the engine makes no physics steps then.
//
// Reach it as Engine::Current().GetService<PhysicsWorld>() or through the Physics helpers.
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/physics/PhysicsTypes.h"

class btDiscreteDynamicsWorld;

namespace tv {

class PhysicsWorld final : public EngineService {
  public:
    static constexpr float kDefaultGravity = -9.81f;

    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnPhysicsStep(double dt) override;

    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(glm::vec3 g);

    // ---- layers (GameObject::layer of each collider's or body's object)
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const;

    // ---- queries. layerMask selects colliders by their object's layer.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                 std::uint32_t layerMask = 0xffffffffu, bool includeTriggers = false,
                 const Rigidbody* ignoreBody = nullptr);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                       std::uint32_t layerMask = 0xffffffffu, bool includeTriggers = false);
    bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                    std::uint32_t layerMask = 0xffffffffu, bool includeTriggers = false,
                    const Rigidbody* ignoreBody = nullptr);

    std::uint64_t stepCount() const { return stepCount_; }

    // ---- joints. A ball joint holds two bodies together at a world point; the joined bodies stop
    // colliding with each other. Joints go when either body leaves the world.
    int CreateBallJoint(Rigidbody& a, Rigidbody& b, glm::vec3 worldPivot);
    void DestroyJoint(int id);
    bool HasJoint(int id) const;

    // ---- registration, called by the components
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void MarkBodyDirty(Rigidbody* b);
    // Builds every pending body and collider now (the step does it too).
    void SyncStructure();
    btDiscreteDynamicsWorld& bullet();

  private:
    struct Impl;
    void RefreshLayers();
    void SyncBeforeStep(float dt);
    void CollectAndDispatch();
    void BuildOwnObject(Collider& c, Rigidbody* owner);
    void DetachCollider(Collider& c);
    void RebuildBody(Rigidbody& b);
    void ReevaluateCollidersUnder(Rigidbody& b);
    void DestroyJointsOf(Rigidbody& b);

    std::unique_ptr<Impl> impl_;
    bool structureDirty_ = false;
    glm::vec3 gravity_{0.0f, kDefaultGravity, 0.0f};
    std::array<std::uint32_t, 32> collisionMatrix_;  // bit b of row a: layers a and b collide
    std::uint64_t stepCount_ = 0;
};

}  // namespace tv
