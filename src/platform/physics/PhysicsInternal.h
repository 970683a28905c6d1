#pragma once
// Internal to the physics layer: what a Bullet collision object's user pointer leads to, and glm/Bullet
// conversions. Not for use outside src/platform/physics.
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tv {
class Collider;
class Rigidbody;
}  // namespace tv

namespace tv::physics_detail {

enum class ProxyKind { StaticCollider, Trigger, Body };

struct ProxyInfo {
    ProxyKind kind = ProxyKind::StaticCollider;
    Collider* collider = nullptr;  // static collider or trigger
    Rigidbody* body = nullptr;     // the body, or the body a trigger belongs to
    int layer = 0;
    bool dynamic = false;  // a non-kinematic body
    bool detect = true;
};

inline ProxyInfo* InfoOf(const btCollisionObject* o) {
    return o ? static_cast<ProxyInfo*>(o->getUserPointer()) : nullptr;
}

inline btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(glm::vec3 p, glm::quat q) {
    return btTransform(ToBt(q), ToBt(p));
}

// The collider a hit on this object's child `childIndex` belongs to.
Collider* ColliderOfHit(const btCollisionObject* o, int childIndex);

}  // namespace tv::physics_detail
