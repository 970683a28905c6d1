/*
 * Keeps a Bullet world in step with the engine's bodies and colliders. Registered colliders wait
 * in a queue until SyncStructure finds the body that owns them, then become parts of its compound
 * shape or get a Bullet object of their own. OnPhysicsStep does that first, then refreshes layers
 * and poses, steps Bullet, writes the poses back and dispatches events. Components own their
 * Bullet objects while the world holds plain pointers, so each must be taken out before it dies.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace tv {

using physics_detail::InfoOf;
using physics_detail::ProxyInfo;
using physics_detail::ProxyKind;
using physics_detail::ToBt;
using physics_detail::ToGlm;

// Returning false drops a pair before contacts are computed. Two kinematic bodies fail the
// movement test, as do a static collider and a trigger without a body, while such a trigger and a
// kinematic body pass it.
bool PhysicsWorld::Impl::LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                              btBroadphaseProxy* p1) const {
    const ProxyInfo* a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ProxyInfo* b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    if (!a->detect || !b->detect) return false;
    // The parts of one body never meet each other, nor its own triggers.
    if (a->body && a->body == b->body) return false;
    bool aTrigger = a->kind == ProxyKind::Trigger, bTrigger = b->kind == ProxyKind::Trigger;
    // Something must move: a dynamic body, or a trigger meeting any body.
    bool moves = a->dynamic || b->dynamic || ((aTrigger || bTrigger) && (a->body || b->body));
    if (!moves) return false;
    return world->LayersCollide(a->layer, b->layer);
}

// The filter replaces Bullet's own group and mask test, so the groups given when objects are added
// do not affect pairing.
PhysicsWorld::Impl::Impl() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.getSolverInfo().m_numIterations = 10;
}
PhysicsWorld::Impl::~Impl() {
    // Components own their Bullet objects; take them out before the world goes.
    for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
        // Bullet fills the gap with its last object, so going backwards skips none.
        world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }
}

// An object built for one collider names it directly. A body's compound needs the child index,
// which matches parts() because RebuildShape adds children in that order; an index out of range,
// such as -1, gives the first part.
Collider* physics_detail::ColliderOfHit(const btCollisionObject* o, int childIndex) {
    ProxyInfo* info = InfoOf(o);
    if (!info) return nullptr;
    if (info->kind != ProxyKind::Body) return info->collider;
    const auto& parts = info->body->parts();
    if (parts.empty()) return nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(parts.size())) return parts.front();
    return parts[static_cast<std::size_t>(childIndex)];
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->filter.world = this;
    impl_->world.setGravity(ToBt(gravity_));
    collisionMatrix_.fill(0xffffffffu);
}

// Joints go first, while the Bullet world and the bodies they refer to still exist. Clearing
// inWorld_ makes a later RemoveBody return at once.
PhysicsWorld::~PhysicsWorld() {
    for (auto& [id, j] : impl_->joints) impl_->world.removeConstraint(j.constraint.get());
    impl_->joints.clear();
    for (Rigidbody* b : impl_->bodies) b->inWorld_ = false;
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() {
    return impl_->world;
}

void PhysicsWorld::SetGravity(glm::vec3 g) {
    gravity_ = g;
    impl_->world.setGravity(ToBt(g));
    // Bullet does not move sleeping bodies, so one at rest would ignore the new gravity.
    for (Rigidbody* b : impl_->bodies) b->WakeUp();
}

// ---------------------------------------------------------------- layers

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision({}, {}): layers are 0..31.", a, b);
        return;
    }
    // Both cells are written to keep the matrix symmetric: ignoring layers 3 and 5 clears bit 5 of
    // row 3 and bit 3 of row 5.
    auto set = [&](int r, int c) {
        if (ignore) {
            collisionMatrix_[static_cast<std::size_t>(r)] &= ~(1u << c);
        } else {
            collisionMatrix_[static_cast<std::size_t>(r)] |= 1u << c;
        }
    };
    set(a, b);
    set(b, a);
    // Pairs the broadphase already holds are filtered again.
    for (int i = 0; i < impl_->world.getNumCollisionObjects(); ++i) {
        impl_->world.refreshBroadphaseProxy(impl_->world.getCollisionObjectArray()[i]);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return !LayersCollide(a, b);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (collisionMatrix_[static_cast<std::size_t>(a)] >> b) & 1u;
}

// Compares current layers and detectCollisions with the copies in ProxyInfo, and makes Bullet
// filter an object's pairs again only where they differ.
void PhysicsWorld::RefreshLayers() {
    auto update = [&](ProxyInfo& info, int layer, btCollisionObject* o) {
        if (info.layer == layer) return;
        info.layer = layer;
        impl_->world.refreshBroadphaseProxy(o);
    };
    for (Rigidbody* b : impl_->bodies) {
        update(b->proxy(), b->gameObject().layer(), b->body());
        bool detect = b->detectCollisions;
        if (detect != b->proxy().detect) {
            b->proxy().detect = detect;
            impl_->world.refreshBroadphaseProxy(b->body());
        }
    }
    for (Collider* c : impl_->ownObjects) update(c->proxy(), c->gameObject().layer(), c->ownObject());
}

// ---------------------------------------------------------------- registration

namespace {
// The enabled Rigidbody on this object or the nearest parent, if any.
Rigidbody* OwnerBodyOf(Collider& c) {
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>()) {
            if (rb->isActiveAndEnabled()) return rb;
        }
    }
    return nullptr;
}
template <class T>
void Erase(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
}  // namespace

// Only queues the collider, so a body enabled after it but before the next SyncStructure can still
// become its owner. Adding it twice has no effect.
void PhysicsWorld::AddCollider(Collider& c) {
    if (std::find(impl_->colliders.begin(), impl_->colliders.end(), &c) != impl_->colliders.end()) return;
    impl_->colliders.push_back(&c);
    impl_->pending.push_back(&c);
    structureDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    Erase(impl_->colliders, &c);
    Erase(impl_->pending, &c);
    DetachCollider(c);
}

// Undoes either kind of placement but leaves the collider registered. Its own object leaves the
// Bullet world before the collider lets go of it.
void PhysicsWorld::DetachCollider(Collider& c) {
    if (c.ownObject()) {
        impl_->world.removeCollisionObject(c.ownObject());
        c.SetOwnObject(nullptr);
        Erase(impl_->ownObjects, &c);
    }
    if (Rigidbody* b = c.partOfBody()) {
        auto parts = b->parts();
        Erase(parts, &c);
        b->parts_ = parts;
        MarkBodyDirty(b);
    }
    c.SetAttachedBody(nullptr, -1);
    c.proxy().body = nullptr;
}

// The real shape follows at the next SyncStructure. Clearing hasWrittenPose_ discards the pose of
// an earlier enabled spell, so the transform decides where the body starts.
void PhysicsWorld::AddBody(Rigidbody& b) {
    if (b.inWorld_) return;
    b.inWorld_ = true;
    impl_->bodies.push_back(&b);
    b.proxy().layer = b.gameObject().layer();
    b.hasWrittenPose_ = false;
    impl_->world.addRigidBody(b.body());
    b.MarkShapeDirty();
    ReevaluateCollidersUnder(b);
    structureDirty_ = true;
}

// Solid colliders go back in the queue and end up with an enabled body further up, or as static
// colliders if there is none.
void PhysicsWorld::RemoveBody(Rigidbody& b) {
    if (!b.inWorld_) return;
    DestroyJointsOf(b);
    b.inWorld_ = false;
    impl_->world.removeRigidBody(b.body());
    Erase(impl_->bodies, &b);
    for (Collider* c : std::vector<Collider*>(b.parts())) c->SetAttachedBody(nullptr, -1);
    b.parts_.clear();
    ReevaluateCollidersUnder(b);
}

// Includes colliders on the body's own object. Those under a nested enabled body are queued too
// and find that body again.
void PhysicsWorld::ReevaluateCollidersUnder(Rigidbody& b) {
    // Colliders below may change owner: put every live one back in the queue.
    for (Collider* c : std::vector<Collider*>(impl_->colliders)) {
        if (!c->transform().IsChildOf(b.transform()) && &c->transform() != &b.transform()) continue;
        DetachCollider(*c);
        if (std::find(impl_->pending.begin(), impl_->pending.end(), c) == impl_->pending.end()) {
            impl_->pending.push_back(c);
        }
    }
    structureDirty_ = true;
}

void PhysicsWorld::MarkBodyDirty(Rigidbody* b) {
    if (!b) return;
    b->MarkShapeDirty();
    structureDirty_ = true;
}

// For a trigger, owner lets the filter skip the body that carries it; for a solid collider it is
// null. ProxyInfo is filled in before the object is added, because adding it can already start
// pairing.
void PhysicsWorld::BuildOwnObject(Collider& c, Rigidbody* owner) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(c.shape());
    o->setUserPointer(&c.proxy());
    ProxyInfo& info = c.proxy();
    info.collider = &c;
    info.body = owner;
    info.layer = c.gameObject().layer();
    info.dynamic = false;
    o->setWorldTransform(ToBt(c.transform().TransformPoint(c.center), c.transform().rotation()));
    o->setFriction(c.material.friction);
    o->setRestitution(c.material.bounciness);
    if (c.isTrigger) {
        info.kind = ProxyKind::Trigger;
        o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet skips a pair when both sides are inactive, so staying active lets a trigger keep
        // noticing bodies asleep inside it.
        o->setActivationState(DISABLE_DEACTIVATION);
    } else {
        info.kind = ProxyKind::StaticCollider;
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->setActivationState(ISLAND_SLEEPING);
    }
    impl_->world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    c.SetOwnObject(std::move(o));
    impl_->ownObjects.push_back(&c);
}

// The body leaves the world while its shape is swapped, which also drops pairs and contacts cached
// for the old shape.
void PhysicsWorld::RebuildBody(Rigidbody& b) {
    std::vector<Collider*> parts;
    for (Collider* c : impl_->colliders) {
        if (c->partOfBody() == &b && !c->isTrigger && !c->ownObject()) parts.push_back(c);
    }
    // Keep the colliders in hierarchy order, so that child indices do not depend on enable order.
    std::vector<Collider*> ordered;
    for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>()) {
        if (std::find(parts.begin(), parts.end(), c) != parts.end()) ordered.push_back(c);
    }
    bool inWorld = b.body()->isInWorld();
    if (inWorld) impl_->world.removeRigidBody(b.body());
    b.RebuildShape(ordered);
    if (inWorld) impl_->world.addRigidBody(b.body());
}

// Places colliders before rebuilding bodies, so a body that gains several parts is rebuilt once. A
// solid part keeps child index -1 until RebuildShape numbers it.
void PhysicsWorld::SyncStructure() {
    if (!structureDirty_) return;
    structureDirty_ = false;
    auto pending = std::move(impl_->pending);
    impl_->pending.clear();
    for (Collider* c : pending) {
        if (!c->isActiveAndEnabled()) continue;
        Rigidbody* owner = OwnerBodyOf(*c);
        if (c->isTrigger || !owner) {
            BuildOwnObject(*c, owner);
        } else {
            c->SetAttachedBody(owner, -1);
            c->proxy().body = owner;
            owner->MarkShapeDirty();
        }
    }
    for (Rigidbody* b : impl_->bodies) {
        if (b->shapeDirty()) RebuildBody(*b);
    }
}

// ---------------------------------------------------------------- joints

int PhysicsWorld::CreateBallJoint(Rigidbody& a, Rigidbody& b, glm::vec3 pivot) {
    if (&a == &b || !a.inWorld_ || !b.inWorld_) {
        Log::Error("CreateBallJoint: both bodies must be enabled and different ('{}', '{}').",
                   a.gameObject().name(), b.gameObject().name());
        return 0;
    }
    // A pending rebuild could shift a centre of mass, from which the pivots are measured.
    SyncStructure();
    btRigidBody* ba = a.body();
    btRigidBody* bb = b.body();
    // For an unrotated body centred at (2, 0, 0), a world pivot of (3, 1, 0) becomes (1, 1, 0).
    btVector3 pa = ba->getCenterOfMassTransform().inverse() * ToBt(pivot);
    btVector3 pb = bb->getCenterOfMassTransform().inverse() * ToBt(pivot);
    auto c = std::make_unique<btPoint2PointConstraint>(*ba, *bb, pa, pb);
    impl_->world.addConstraint(c.get(), true);
    ba->activate(true);
    bb->activate(true);
    int id = impl_->nextJoint++;
    impl_->joints[id] = Impl::Joint{std::move(c), &a, &b};
    return id;
}

// An unknown id is ignored. Both bodies are woken, or one that fell asleep hanging from the joint
// would stay there.
void PhysicsWorld::DestroyJoint(int id) {
    auto it = impl_->joints.find(id);
    if (it == impl_->joints.end()) return;
    impl_->world.removeConstraint(it->second.constraint.get());
    it->second.a->WakeUp();
    it->second.b->WakeUp();
    impl_->joints.erase(it);
}

bool PhysicsWorld::HasJoint(int id) const {
    return impl_->joints.count(id) > 0;
}

void PhysicsWorld::DestroyJointsOf(Rigidbody& b) {
    for (auto it = impl_->joints.begin(); it != impl_->joints.end();) {
        if (it->second.a == &b || it->second.b == &b) {
            impl_->world.removeConstraint(it->second.constraint.get());
            it = impl_->joints.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------- step

void PhysicsWorld::SyncBeforeStep(float dt) {
    for (Rigidbody* b : impl_->bodies) b->SyncBeforeStep(dt);
    // These objects follow their transforms, so a trigger below a moving body is tested where its
    // transform stood before the step.
    for (Collider* c : impl_->ownObjects) {
        btTransform t = ToBt(c->transform().TransformPoint(c->center), c->transform().rotation());
        btCollisionObject* o = c->ownObject();
        if (!(t == o->getWorldTransform())) {
            o->setWorldTransform(t);
            impl_->world.updateSingleAabb(o);
        }
    }
}

// Structure comes first so that new objects take part in this step, and poses are written back
// before dispatch so that callbacks see the result.
void PhysicsWorld::OnPhysicsStep(double dt) {
    SyncStructure();
    RefreshLayers();
    SyncBeforeStep(static_cast<float>(dt));
    // One fixed step of exactly dt (Bullet's default would step 1/60 s).
    impl_->world.stepSimulation(static_cast<btScalar>(dt), 0);
    ++stepCount_;
    for (Rigidbody* b : impl_->bodies) b->SyncAfterStep();
    CollectAndDispatch();
}

}  // namespace tv
