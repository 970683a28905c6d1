// Ray and sphere casts against the world, filtered by layer mask, triggers and an ignored body.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace tv {

using physics_detail::ColliderOfHit;
using physics_detail::InfoOf;
using physics_detail::ProxyInfo;
using physics_detail::ProxyKind;
using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {

// Filters in two stages. ObjectPasses looks at the whole Bullet object before its shape is tested;
// ColliderPasses checks the layer once the part that was hit is known. With mask 0x00200000 only
// colliders on layer 21 pass, as the shift by 21 leaves a 1 in the lowest bit.
struct QueryFilter {
    std::uint32_t mask = 0xffffffffu;
    bool includeTriggers = false;
    const Rigidbody* ignore = nullptr;

    bool ObjectPasses(const btCollisionObject* o) const {
        const ProxyInfo* info = InfoOf(o);
        if (!info) return false;
        if (info->kind == ProxyKind::Trigger && !includeTriggers) return false;
        // A trigger's info also names the body it belongs to, so ignoring a body leaves out its
        // triggers too.
        if (ignore && info->body == ignore) return false;
        if (info->kind == ProxyKind::Body && !info->detect) return false;
        return true;
    }
    // Layers are per collider, so a body's parts are checked one by one.
    bool ColliderPasses(const Collider* c) const { return c && ((mask >> c->gameObject().layer()) & 1u); }
};

// The default sub-simplex ray test against convex shapes misses or lands centimetres off on large
// boxes (a ground slab); the GJK variant is exact enough for wheels.
constexpr unsigned kRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// For a compound Bullet passes the child's index in m_triangleIndex; -1 stands for a hit that
// carries no part information.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

// Exact ray against a static box or a free trigger box: Bullet's convex ray tests lose centimetres on
// slabs hundreds of metres wide, which wheels standing on them feel at once.
bool RayBox(const btCollisionObject* o, const btVector3& from, const btVector3& to, float& fraction,
            btVector3& normal) {
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    // Bullet keeps box extents with the collision margin taken off, so the margin is added back to
    // get the real faces.
    btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    const btTransform& t = o->getWorldTransform();
    btVector3 lo = t.invXform(from);
    // A direction is only rotated, not moved, and the transpose of a rotation is its inverse. It
    // keeps the full length of the ray, so the t values below are already fractions from 0 at the
    // start to 1 at the end.
    btVector3 ld = t.getBasis().transpose() * (to - from);
    // The ray is inside the box between the latest entry and the earliest exit over the three
    // axes. For a box of half height 0.5 and a ray going down from y = 2 to y = -2, the y axis
    // gives entry 0.375 and exit 0.625, so the hit is at y = 0.5 on the upper face.
    float tEnter = -1e30f, tExit = 1e30f;
    int axis = -1;
    float side = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float oi = lo[i], di = ld[i], h = half[i];
        // A ray parallel to this pair of faces would divide by almost zero. It either misses the
        // box outright or is not limited by this axis.
        if (std::fabs(di) < 1e-12f) {
            if (oi < -h || oi > h) return false;
            continue;
        }
        float t0 = (-h - oi) / di, t1 = (h - oi) / di;
        // Sign of the face the ray enters through: the negative one, unless the ray runs against
        // the axis and the two crossings come out swapped.
        float s = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            axis = i;
            side = s;
        }
        tExit = std::min(tExit, t1);
        // Entering one pair of faces after leaving another means the ray passes beside the box.
        if (tEnter > tExit) return false;
    }
    // A ray starting inside does not see the box, nor one that ends before it.
    if (axis < 0 || tEnter < 0.0f || tEnter > 1.0f) return false;
    btVector3 ln(0, 0, 0);
    ln[axis] = side;
    fraction = tEnter;
    normal = t.getBasis() * ln;
    return true;
}

// Finds the nearest hit by two routes: static and trigger boxes are solved in needsCollision, the
// rest arrives through addSingleResult. Both routes shorten the same m_closestHitFraction, so
// their hits compete fairly.
struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    QueryFilter filter;
    Collider* collider = nullptr;
    ClosestRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
        m_flags |= kRayFlags;
    }
    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (!filter.ObjectPasses(o)) return false;
        const ProxyInfo* info = InfoOf(o);
        // A body goes through Bullet's own test, and addSingleResult then works out which of its
        // parts was hit.
        if (info->kind == ProxyKind::Body) return true;
        float f;
        btVector3 nrm;
        if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        // Bullet declares this hook const, yet a box hit has to be recorded here, as no later call
        // will come for it.
        auto* self = const_cast<ClosestRay*>(this);
        if (RayBox(o, m_rayFromWorld, m_rayToWorld, f, nrm) && f < m_closestHitFraction &&
            filter.ColliderPasses(info->collider)) {
            self->m_closestHitFraction = f;
            self->m_collisionObject = o;
            self->m_hitNormalWorld = nrm;
            self->m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, f);
            self->collider = info->collider;
        }
        // False stops Bullet from testing the box again with its less exact method, whether or not
        // it was hit.
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        Collider* c = ColliderOfHit(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        // Returning the fraction unchanged leaves the ray at its present length, so a collider on
        // a masked-out layer does not hide what lies behind it.
        if (!filter.ColliderPasses(c)) return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Collects every hit that passes the filter, with the same two routes as ClosestRay. The collider
// list runs parallel to Bullet's hit arrays, so each hit must add one entry to all of them.
struct AllRays final : btCollisionWorld::AllHitsRayResultCallback {
    QueryFilter filter;
    std::vector<Collider*> colliders;
    AllRays(const btVector3& from, const btVector3& to) : AllHitsRayResultCallback(from, to) {
        m_flags |= kRayFlags;
    }
    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (!filter.ObjectPasses(o)) return false;
        const ProxyInfo* info = InfoOf(o);
        if (info->kind == ProxyKind::Body || o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE)
            return true;
        float f;
        btVector3 nrm;
        if (RayBox(o, m_rayFromWorld, m_rayToWorld, f, nrm) && filter.ColliderPasses(info->collider)) {
            auto* self = const_cast<AllRays*>(this);
            self->m_collisionObject = o;
            self->m_collisionObjects.push_back(o);
            self->m_hitNormalWorld.push_back(nrm);
            btVector3 pt;
            pt.setInterpolate3(m_rayFromWorld, m_rayToWorld, f);
            self->m_hitPointWorld.push_back(pt);
            // The fraction is not compared with earlier hits and m_closestHitFraction stays as it
            // is, so farther objects are still found.
            self->m_hitFractions.push_back(f);
            self->colliders.push_back(info->collider);
        }
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        Collider* c = ColliderOfHit(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        if (!filter.ColliderPasses(c)) return m_closestHitFraction;
        // The base call below appends the object, normal, point and fraction for this hit;
        // skipping it after this push would shift the lists against each other.
        colliders.push_back(c);
        return AllHitsRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Nearest hit of a moving shape. Boxes have no route of their own here, because RayBox handles
// only a line without thickness.
struct ClosestSweep final : btCollisionWorld::ClosestConvexResultCallback {
    QueryFilter filter;
    Collider* collider = nullptr;
    ClosestSweep(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.ObjectPasses(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        Collider* c = ColliderOfHit(r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
        if (!filter.ColliderPasses(c)) return m_closestHitFraction;
        collider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Scales dir to length one in place, so (0,-3,0) becomes (0,-1,0). The comparisons are written
// negated so that NaN is refused as well. An infinite maxDistance is accepted and left to Reach.
bool ValidRay(glm::vec3& dir, float maxDistance) {
    float len = glm::length(dir);
    if (!(len > 1e-8f) || !(maxDistance > 0.0f) || !std::isfinite(len)) return false;
    dir /= len;
    return true;
}

// The end point must be finite: a zero direction component times infinity would give NaN.
float Reach(float maxDistance) {
    return std::isfinite(maxDistance) ? maxDistance : 1.0e5f;
}

}  // namespace

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance, RaycastHit& hit,
                           std::uint32_t layerMask, bool includeTriggers, const Rigidbody* ignoreBody) {
    if (!ValidRay(dir, maxDistance)) return false;
    SyncStructure();
    float reach = Reach(maxDistance);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    ClosestRay cb(from, to);
    cb.filter = {layerMask, includeTriggers, ignoreBody};
    impl_->world.rayTest(from, to, cb);
    // On a miss hit is left untouched, so callers must look at the return value first.
    if (!cb.collider || !cb.m_collisionObject) return false;
    hit.point = ToGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    // dir has length one, so the fraction times the reach is a distance in world units: 0.25 of a
    // reach of 100 is 25.
    hit.distance = cb.m_closestHitFraction * reach;
    hit.collider = cb.collider;
    hit.rigidbody = cb.collider->attachedRigidbody();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 dir, float maxDistance,
                                                 std::uint32_t layerMask, bool includeTriggers) {
    std::vector<RaycastHit> out;
    if (!ValidRay(dir, maxDistance)) return out;
    SyncStructure();
    float reach = Reach(maxDistance);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    AllRays cb(from, to);
    cb.filter = {layerMask, includeTriggers, nullptr};
    impl_->world.rayTest(from, to, cb);
    // Index i means the same hit in all four lists.
    for (int i = 0; i < cb.m_hitFractions.size(); ++i) {
        RaycastHit h;
        h.point = ToGlm(cb.m_hitPointWorld[i]);
        h.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld[i]));
        h.distance = cb.m_hitFractions[i] * reach;
        h.collider = cb.colliders[static_cast<std::size_t>(i)];
        h.rigidbody = h.collider->attachedRigidbody();
        out.push_back(h);
    }
    // Hits come in the order Bullet visits the objects, not by distance. The stable sort keeps
    // that order for hits at equal distance.
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

bool PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 dir, float maxDistance,
                              RaycastHit& hit, std::uint32_t layerMask, bool includeTriggers,
                              const Rigidbody* ignoreBody) {
    if (!ValidRay(dir, maxDistance) || !(radius > 0.0f)) return false;
    SyncStructure();
    float reach = Reach(maxDistance);
    btSphereShape sphere(radius);
    // glm takes w first, so this is the identity rotation; the sphere only moves, and both ends
    // share it.
    btTransform from = ToBt(origin, glm::quat(1, 0, 0, 0));
    btTransform to = ToBt(origin + dir * reach, glm::quat(1, 0, 0, 0));
    ClosestSweep cb(from.getOrigin(), to.getOrigin());
    cb.filter = {layerMask, includeTriggers, ignoreBody};
    impl_->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit() || !cb.collider) return false;
    hit.point = ToGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    // This is how far the sphere's centre travels, not the distance to hit.point. A sphere of
    // radius 0.5 dropped from y = 3 onto a floor at y = 0 gives 2.5.
    hit.distance = cb.m_closestHitFraction * reach;
    hit.collider = cb.collider;
    hit.rigidbody = cb.collider->attachedRigidbody();
    return true;
}

}  // namespace tv
