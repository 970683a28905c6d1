#pragma once
// A simulated body. Its colliders are the non-trigger colliders on its object and on child objects that
// have no Rigidbody of their own; together they form one compound shape. The plain fields are read at
// every physics step, so changing them takes effect at the next step. The transform follows the body
// after each step; moving the transform from code teleports the body.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsTypes.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace tv {

namespace physics_detail {
struct ProxyInfo;
}

class Rigidbody final : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;         // kg
    bool isKinematic = false;  // moved by code only (MovePosition or its transform); pushes others
    bool useGravity = true;
    float drag = 0.0f;  // 1/s: velocity loses about drag × dt of itself each step
    float angularDrag = 0.05f;
    std::uint32_t constraints = kFreezeNone;  // RigidbodyConstraints bits
    bool detectCollisions = true;

    glm::vec3 velocity() const;
    void SetVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const;  // rad/s, world axes
    void SetAngularVelocity(glm::vec3 w);
    glm::vec3 GetPointVelocity(glm::vec3 worldPoint) const;

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(glm::vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(glm::vec3 localTorque, ForceMode mode = ForceMode::Force);

    // Centre of mass in the object's local space. Computed from the colliders unless set.
    glm::vec3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(glm::vec3 local);
    void ResetCenterOfMass();
    glm::vec3 worldCenterOfMass() const;
    // Principal moments (kg·m²) about the centre of mass, in the object's local axes.
    glm::vec3 inertiaTensor() const;
    void SetInertiaTensor(glm::vec3 diagonal);
    // Back to the moments derived from the colliders and the mass.
    void ResetInertiaTensor();
    // Inverse of the effective mass at a world point along a world direction (1/kg).
    float InverseMassAlong(glm::vec3 worldPoint, glm::vec3 worldDirection) const;

    glm::vec3 position() const;
    glm::quat rotation() const;
    // Kinematic: moves there during the next step, pushing what is in the way. Dynamic: teleports.
    void MovePosition(glm::vec3 p);
    void MoveRotation(glm::quat q);
    // Moves the body and its object there now (keeping velocities), without waiting for the step.
    void Teleport(glm::vec3 p, glm::quat q);
    // If code moved the object since the last step, the body follows now rather than at the step.
    void SyncFromTransform();

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

    // ---- used by the physics world
    btRigidBody* body() const { return body_.get(); }
    physics_detail::ProxyInfo& proxy() { return *proxy_; }
    const std::vector<Collider*>& parts() const { return parts_; }
    // Brings the Bullet body up to date: shape, mass properties, flags, transform moved by code.
    void SyncBeforeStep(float dt);
    void SyncAfterStep();
    void MarkShapeDirty() { shapeDirty_ = true; }
    bool shapeDirty() const { return shapeDirty_; }
    void RebuildShape(const std::vector<Collider*>& parts);
    // Velocities as they were before the last step (for collision reports).
    glm::vec3 preStepVelocity() const { return preStepVelocity_; }
    glm::vec3 preStepAngularVelocity() const { return preStepAngularVelocity_; }

  private:
    void ApplyMassProperties();
    void PushTransformToBody(glm::vec3 p, glm::quat q);
    void ReadBackPose();
    btRigidBody& Ensure() const;

    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> empty_;
    std::unique_ptr<physics_detail::ProxyInfo> proxy_;
    std::vector<Collider*> parts_;
    glm::vec3 centerOfMass_{0.0f};
    bool customCenterOfMass_ = false;
    glm::vec3 inertia_{1.0f};
    bool customInertia_ = false;
    bool shapeDirty_ = true;
    // What the body was last given, to notice field changes.
    float appliedMass_ = -1.0f;
    bool appliedKinematic_ = false;
    std::uint32_t appliedConstraints_ = 0;
    bool appliedDetect_ = true;
    // The transform pose written after the last step: anything else means code moved the object.
    glm::vec3 writtenPosition_{0.0f};
    glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasWrittenPose_ = false;
    bool hasMoveTarget_ = false;
    bool movedToTarget_ = false;
    glm::vec3 movePosition_{0.0f};
    glm::quat moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 preStepVelocity_{0.0f};
    glm::vec3 preStepAngularVelocity_{0.0f};
    bool inWorld_ = false;
    friend class PhysicsWorld;
};

}  // namespace tv
