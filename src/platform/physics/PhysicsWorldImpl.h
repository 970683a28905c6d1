#pragma once
// Internal state of PhysicsWorld, shared by its source files.
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace tv {

struct PhysicsWorld::Impl {
    struct LayerFilter final : btOverlapFilterCallback {
        const PhysicsWorld* world = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };
    struct Pair {
        Ref<Collider> a, b;
        bool trigger = false;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    Impl();
    ~Impl();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;

    std::vector<Rigidbody*> bodies;     // registered, in registration order
    std::vector<Collider*> colliders;   // registered
    std::vector<Collider*> pending;     // registered, not yet placed
    std::vector<Collider*> ownObjects;  // static colliders and triggers in the world
    std::map<PairKey, Pair> touching;   // pairs in contact after the last step
    struct Joint {
        std::unique_ptr<btTypedConstraint> constraint;
        Rigidbody* a = nullptr;
        Rigidbody* b = nullptr;
    };
    std::map<int, Joint> joints;
    int nextJoint = 1;
};

inline std::uint64_t KeyOf(const Object* o) {
    ObjectId id = o->objectId();
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

}  // namespace tv
