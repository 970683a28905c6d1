/*
 * Wraps one Bullet rigid body and keeps it and the object's transform in agreement. Bullet puts a
 * body's origin at its centre of mass, so poses are shifted by centerOfMass_ on the way in and
 * shifted back on the way out. The last pose exchanged is remembered, and a transform that differs
 * from it counts as moved by code. Public settings such as mass, drag and constraints are plain
 * fields that SyncBeforeStep reads; PhysicsWorld calls it before the Bullet step and SyncAfterStep
 * after it.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace tv {

using physics_detail::ProxyInfo;
using physics_detail::ProxyKind;
using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {
PhysicsWorld& World() {
    return Engine::Current().GetService<PhysicsWorld>();
}
// Bodies at rest go to sleep after 2 s below these speeds. Bullet's own defaults (0.8 m/s, 1 rad/s)
// would freeze a slowly rolling car.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;
}  // namespace

// The empty shape and unit mass make a complete Bullet body before any collider is known;
// RebuildShape replaces them. There is no motion state, as poses are copied by hand.
Rigidbody::Rigidbody() : proxy_(std::make_unique<ProxyInfo>()) {
    proxy_->kind = ProxyKind::Body;
    proxy_->body = this;
    empty_ = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, empty_.get(), btVector3(1, 1, 1));
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(proxy_.get());
    body_->setSleepingThresholds(kSleepLinear, kSleepAngular);
    // Stops the Bullet world from overwriting the gravity that SyncBeforeStep sets for each body
    // according to useGravity.
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
}

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    World().AddBody(*this);
}
void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = Engine::Current().FindService<PhysicsWorld>()) w->RemoveBody(*this);
}

// Carries out pending rebuilds first, so callers see the current mass, inertia and centre of mass.
// Outside the world the body is returned as it stands.
btRigidBody& Rigidbody::Ensure() const {
    if (inWorld_) {
        if (PhysicsWorld* w = Engine::Current().FindService<PhysicsWorld>()) w->SyncStructure();
    }
    return *body_;
}

glm::vec3 Rigidbody::velocity() const {
    return ToGlm(body_->getLinearVelocity());
}
void Rigidbody::SetVelocity(glm::vec3 v) {
    body_->setLinearVelocity(ToBt(v));
    // Setting a zero velocity does not wake the body, so doing it repeatedly still lets it sleep.
    if (glm::dot(v, v) > 0.0f) body_->activate(true);
}
glm::vec3 Rigidbody::angularVelocity() const {
    return ToGlm(body_->getAngularVelocity());
}
void Rigidbody::SetAngularVelocity(glm::vec3 w) {
    body_->setAngularVelocity(ToBt(w));
    if (glm::dot(w, w) > 0.0f) body_->activate(true);
}

glm::vec3 Rigidbody::GetPointVelocity(glm::vec3 p) const {
    // The spin adds to the linear velocity: at 2 rad/s about y, a point 1 m along x gains (0, 0,
    // -2).
    btVector3 rel = ToBt(p) - body_->getCenterOfMassPosition();
    return ToGlm(body_->getVelocityInLocalPoint(rel));
}

// Bullet gathers forces until the step, while impulses change the velocity at once. Acceleration
// multiplies by mass to cancel Bullet's division: 3 m/s² on 2 kg is applied as 6 N.
void Rigidbody::AddForce(glm::vec3 f, ForceMode mode) {
    if (isKinematic) return;
    btRigidBody& b = Ensure();
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            b.applyCentralForce(ToBt(f * mass));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            // Setting a velocity bypasses the freeze factors that Bullet applies to forces, so the
            // factor is applied here.
            b.setLinearVelocity(b.getLinearVelocity() + ToBt(f) * b.getLinearFactor());
            break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeForce(glm::vec3 f, ForceMode mode) {
    AddForce(rotation() * f, mode);
}

void Rigidbody::AddForceAtPosition(glm::vec3 f, glm::vec3 p, ForceMode mode) {
    if (isKinematic) return;
    btRigidBody& b = Ensure();
    btVector3 rel = ToBt(p) - b.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(ToBt(f), rel);
            break;
        case ForceMode::Acceleration:
            b.applyForce(ToBt(f * mass), rel);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(ToBt(f), rel);
            break;
        case ForceMode::VelocityChange:
            // Sent as an impulse so that an off-centre push also spins the body; the linear
            // velocity still changes by f.
            b.applyImpulse(ToBt(f * mass), rel);
            break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(glm::vec3 t, ForceMode mode) {
    if (isKinematic) return;
    btRigidBody& b = Ensure();
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(ToBt(t));
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(ToBt(t));
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Mass-independent: scale by the inertia about the torque axis.
            glm::vec3 axis = glm::length(t) > 0.0f ? glm::normalize(t) : glm::vec3(0, 1, 0);
            // The dot product gives the inverse inertia about the torque axis. If it is 2, the
            // inertia is 0.5, and a requested 4 rad/s² about a principal axis becomes a torque of
            // 2 N·m.
            btVector3 ia = b.getInvInertiaTensorWorld() * ToBt(axis);
            float inv = ia.dot(ToBt(axis));
            float inertia = inv > 0.0f ? 1.0f / inv : 0.0f;
            if (mode == ForceMode::Acceleration) {
                b.applyTorque(ToBt(t * inertia));
            } else {
                b.setAngularVelocity(b.getAngularVelocity() + ToBt(t) * b.getAngularFactor());
            }
            break;
        }
    }
    b.activate(true);
}

void Rigidbody::AddRelativeTorque(glm::vec3 t, ForceMode mode) {
    AddTorque(rotation() * t, mode);
}

void Rigidbody::SetCenterOfMass(glm::vec3 local) {
    centerOfMass_ = local;
    customCenterOfMass_ = true;
    World().MarkBodyDirty(this);
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    World().MarkBodyDirty(this);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    return ToGlm(Ensure().getCenterOfMassPosition());
}

glm::vec3 Rigidbody::inertiaTensor() const {
    btVector3 inv = Ensure().getInvInertiaDiagLocal();
    // A zero inverse, as on a kinematic body, is reported as 0 instead of dividing by it.
    auto f = [](float x) { return x > 0.0f ? 1.0f / x : 0.0f; };
    return {f(inv.x()), f(inv.y()), f(inv.z())};
}

void Rigidbody::SetInertiaTensor(glm::vec3 d) {
    // Bullet reads a zero inertia as no rotation about that axis, so values are kept above zero.
    inertia_ = glm::max(d, glm::vec3(1e-6f));
    customInertia_ = true;
    ApplyMassProperties();
}

void Rigidbody::ResetInertiaTensor() {
    customInertia_ = false;
    // The compound must hold the current parts before the inertia is computed from it.
    Ensure();
    ApplyMassProperties();
}

// Gives the speed gained at p along dir per unit of impulse there, so dir must have unit length.
// With an inverse mass of 0.5, a line through the centre gives 0.5; an offset whose rotational
// term is 0.25 gives 0.75.
float Rigidbody::InverseMassAlong(glm::vec3 p, glm::vec3 dir) const {
    const btRigidBody& b = Ensure();
    if (b.getInvMass() <= 0.0f) return 0.0f;
    btVector3 r = ToBt(p) - b.getCenterOfMassPosition();
    btVector3 d = ToBt(dir);
    btVector3 rxd = r.cross(d);
    return b.getInvMass() + rxd.dot(b.getInvInertiaTensorWorld() * rxd);
}

glm::vec3 Rigidbody::position() const {
    if (!hasWrittenPose_) return transform().position();
    const btTransform& t = body_->getWorldTransform();
    return ToGlm(t.getOrigin()) - ToGlm(t.getRotation()) * centerOfMass_;
}

glm::quat Rigidbody::rotation() const {
    if (!hasWrittenPose_) return transform().rotation();
    return ToGlm(body_->getWorldTransform().getRotation());
}

void Rigidbody::MovePosition(glm::vec3 p) {
    // The other half of the pose is filled in only when no move is pending, so MovePosition and
    // MoveRotation combine in either order.
    if (!hasMoveTarget_) moveRotation_ = rotation();
    movePosition_ = p;
    hasMoveTarget_ = true;
}

void Rigidbody::MoveRotation(glm::quat q) {
    if (!hasMoveTarget_) movePosition_ = position();
    moveRotation_ = glm::normalize(q);
    hasMoveTarget_ = true;
}

void Rigidbody::Teleport(glm::vec3 p, glm::quat q) {
    transform().SetPositionAndRotation(p, q);
    hasMoveTarget_ = false;
    PushTransformToBody(transform().position(), transform().rotation());
    // Refreshes the bounds now, so that queries made before the next step find the body at its new
    // place.
    if (body_->isInWorld()) {
        if (PhysicsWorld* w = Engine::Current().FindService<PhysicsWorld>())
            w->bullet().updateSingleAabb(body_.get());
    }
    body_->activate(true);
}

void Rigidbody::SyncFromTransform() {
    if (hasMoveTarget_ || !hasWrittenPose_) return;
    glm::vec3 p = transform().position();
    glm::quat q = transform().rotation();
    if (p != writtenPosition_ || q != writtenRotation_) {
        PushTransformToBody(p, q);
        body_->activate(true);
    }
}

void Rigidbody::Sleep() {
    // Has no effect on a kinematic body, whose DISABLE_DEACTIVATION state Bullet does not let this
    // call replace.
    body_->setActivationState(ISLAND_SLEEPING);
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
}
void Rigidbody::WakeUp() {
    body_->activate(true);
}
bool Rigidbody::IsSleeping() const {
    return !body_->isActive();
}

void Rigidbody::RebuildShape(const std::vector<Collider*>& parts) {
    parts_ = parts;
    shapeDirty_ = false;
    // This frees the old compound while the body still points at it; RebuildBody has taken the
    // body out of the world by now.
    compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    const glm::vec3 bodyPos = transform().position();
    const glm::quat invRot = glm::inverse(transform().rotation());
    struct Child {
        glm::vec3 pos;
        glm::quat rot;
        float volume;
    };
    std::vector<Child> children;
    children.reserve(parts.size());
    for (Collider* c : parts) {
        glm::vec3 wp = c->transform().TransformPoint(c->center);
        Child ch{invRot * (wp - bodyPos), invRot * c->transform().rotation(), 0.0f};
        btVector3 mn, mx;
        c->shape()->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 e = mx - mn;
        // The bounding box stands in for the volume, with a floor so that flat shapes keep some
        // weight. Volumes 1 at x = 0 and 2 at x = 3 put the centre at x = 2.
        ch.volume = std::max(1e-6f, e.x() * e.y() * e.z());
        children.push_back(ch);
    }
    if (!customCenterOfMass_) {
        glm::vec3 sum(0.0f);
        float vol = 0.0f;
        for (const Child& ch : children) {
            sum += ch.pos * ch.volume;
            vol += ch.volume;
        }
        centerOfMass_ = vol > 0.0f ? sum / vol : glm::vec3(0.0f);
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Children are placed relative to the centre of mass, so in that example they sit at x =
        // -2 and x = 1. The index stored with each part is its child number.
        compound_->addChildShape(ToBt(children[i].pos - centerOfMass_, children[i].rot), parts[i]->shape());
        parts[i]->SetAttachedBody(this, static_cast<int>(i));
    }
    btCollisionShape* s = parts.empty() ? static_cast<btCollisionShape*>(empty_.get()) : compound_.get();
    body_->setCollisionShape(s);
    // Friction and bounce of the first part stand for the body.
    if (!parts.empty()) {
        body_->setFriction(parts[0]->material.friction);
        body_->setRestitution(parts[0]->material.bounciness);
    }
    ApplyMassProperties();
    // Keep the object where it is: the body origin is the centre of mass.
    PushTransformToBody(transform().position(), transform().rotation());
}

void Rigidbody::ApplyMassProperties() {
    appliedMass_ = mass;
    appliedKinematic_ = isKinematic;
    int flags = body_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT);
    if (isKinematic) {
        body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
        body_->setActivationState(DISABLE_DEACTIVATION);
    } else {
        body_->setCollisionFlags(flags);
        // Bullet takes a mass of zero to mean static, so a dynamic body keeps a small minimum.
        float m = std::max(mass, 1e-4f);
        btVector3 inertia(1, 1, 1);
        if (customInertia_) {
            inertia = ToBt(inertia_);
        } else if (!parts_.empty()) {
            compound_->calculateLocalInertia(m, inertia);
        } else {
            // This is 2/5·m·r² with r = 0.5, so 10 kg gives 1 on each axis.
            inertia = btVector3(m, m, m) * 0.4f * 0.25f;  // a 0.5 m sphere
        }
        body_->setMassProps(m, inertia);
        // Only forceActivationState can leave DISABLE_DEACTIVATION; without it a formerly
        // kinematic body would never sleep.
        if (body_->getActivationState() == DISABLE_DEACTIVATION) body_->forceActivationState(ACTIVE_TAG);
    }
    body_->updateInertiaTensor();
    proxy_->dynamic = !isKinematic;
}

void Rigidbody::PushTransformToBody(glm::vec3 p, glm::quat q) {
    // With the centre of mass at (0, 1, 0), an unrotated object at (5, 0, 0) puts the body at (5,
    // 1, 0).
    btTransform t = ToBt(p + q * centerOfMass_, q);
    body_->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between this transform and the world
    // transform, so for those the old value must stay.
    if (!isKinematic) body_->setInterpolationWorldTransform(t);
    hasWrittenPose_ = true;
    writtenPosition_ = p;
    writtenRotation_ = q;
}

void Rigidbody::SyncBeforeStep(float dt) {
    if (mass != appliedMass_ || isKinematic != appliedKinematic_) {
        ApplyMassProperties();
        if (isKinematic) {
            body_->setLinearVelocity(btVector3(0, 0, 0));
            body_->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    // Must follow ApplyMassProperties, because Bullet multiplies the acceleration by the current
    // mass when it is set.
    body_->setGravity(useGravity && !isKinematic ? ToBt(World().gravity()) : btVector3(0, 0, 0));
    if (constraints != appliedConstraints_) {
        appliedConstraints_ = constraints;
        auto axis = [&](std::uint32_t bit) { return (constraints & bit) ? 0.0f : 1.0f; };
        body_->setLinearFactor(
            btVector3(axis(kFreezePositionX), axis(kFreezePositionY), axis(kFreezePositionZ)));
        body_->setAngularFactor(
            btVector3(axis(kFreezeRotationX), axis(kFreezeRotationY), axis(kFreezeRotationZ)));
    }
    // Unity-style drag: each step the velocity is divided by (1 + dt·drag).
    auto damping = [dt](float d) {
        // Bullet scales velocity by (1 - damping)^dt each step, hence the -1/dt power. With dt =
        // 0.02 and drag 1 the damping is about 0.63, and each step keeps 1/1.02 of the velocity.
        return d <= 0.0f ? 0.0f : std::clamp(1.0f - std::pow(1.0f + dt * d, -1.0f / dt), 0.0f, 1.0f);
    };
    body_->setDamping(damping(drag), damping(angularDrag));

    if (hasMoveTarget_) {
        hasMoveTarget_ = false;
        // Lets SyncAfterStep write the transform once even for a kinematic body.
        movedToTarget_ = true;
        PushTransformToBody(movePosition_, moveRotation_);
        body_->activate(true);
    } else {
        glm::vec3 p = transform().position();
        glm::quat q = transform().rotation();
        if (!hasWrittenPose_ || p != writtenPosition_ || q != writtenRotation_) {
            // Code moved the object (a teleport for a dynamic body, a move for a kinematic one).
            PushTransformToBody(p, q);
            body_->activate(true);
        }
    }
    // Saved before the solver changes the velocities in response to contacts.
    preStepVelocity_ = velocity();
    preStepAngularVelocity_ = angularVelocity();
}

void Rigidbody::SyncAfterStep() {
    // A kinematic body without a move target takes its pose from the transform, so nothing is
    // written back.
    if (!inWorld_ || (isKinematic && !movedToTarget_)) return;
    movedToTarget_ = false;
    const btTransform& t = body_->getWorldTransform();
    glm::quat q = glm::normalize(ToGlm(t.getRotation()));
    glm::vec3 p = ToGlm(t.getOrigin()) - q * centerOfMass_;
    transform().SetPositionAndRotation(p, q);
    // Read back what the transform holds, so that only a change by code counts as a teleport.
    writtenPosition_ = transform().position();
    writtenRotation_ = transform().rotation();
    hasWrittenPose_ = true;
}

}  // namespace tv
