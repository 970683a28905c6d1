/*
 * Connects collider components to the physics world and builds their Bullet shapes. Enabling adds
 * a collider to the world and disabling removes it. The shape is built on demand by each
 * subclass's CreateShape, with the object's scale baked in, and then cached. A collider may belong
 * to a rigid body or own a collision object of its own.
 */
#include "platform/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace tv {

using physics_detail::ProxyInfo;
using physics_detail::ProxyKind;
using physics_detail::ToBt;
using physics_detail::ToGlm;

Transform* RaycastHit::transform() const {
    // The body wins over the collider, so a hit on a child collider reports the moving object.
    // With neither set, the result is null.
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}

Collider::Collider() : proxy_(std::make_unique<ProxyInfo>()) {
    proxy_->collider = this;
}
Collider::~Collider() = default;

void Collider::OnEnable() {
    Engine::Current().GetService<PhysicsWorld>().AddCollider(*this);
}
void Collider::OnDisable() {
    // Looked up as a pointer because there may be no physics world to remove the collider from.
    if (PhysicsWorld* w = Engine::Current().FindService<PhysicsWorld>()) w->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The body set through SetAttachedBody comes first; the proxy's body is used when none is set.
    return attached_ ? attached_ : proxy_->body;
}

void Collider::Refresh() {
    shape_.reset();
    if (!isActiveAndEnabled()) return;
    PhysicsWorld& w = Engine::Current().GetService<PhysicsWorld>();
    w.RemoveCollider(*this);
    w.AddCollider(*this);
}

btCollisionShape* Collider::shape() {
    if (!shape_) {
        // Taken as absolute values, so a mirrored object still gets positive dimensions. A later
        // scale change has no effect on the cached shape until Refresh drops it.
        glm::vec3 s = glm::abs(transform().lossyScale());
        shape_ = CreateShape(s);
    }
    return shape_.get();
}

void Collider::SetOwnObject(std::unique_ptr<btCollisionObject> object) {
    object_ = std::move(object);
}

void Collider::SetAttachedBody(Rigidbody* body, int childIndex) {
    attached_ = body;
    childIndex_ = childIndex;
}

void Collider::GetWorldBounds(glm::vec3& min, glm::vec3& max) const {
    // The cast is needed because shape() may have to build the shape first. The centre offset is
    // not part of the shape, so it goes into the transform.
    auto* self = const_cast<Collider*>(this);
    btTransform t = ToBt(transform().TransformPoint(center), transform().rotation());
    btVector3 a, b;
    self->shape()->getAabb(t, a, b);
    min = ToGlm(a);
    max = ToGlm(b);
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(glm::vec3 scale) {
    glm::vec3 half = glm::max(glm::abs(size) * scale * 0.5f, glm::vec3(0.001f));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet's default 4 cm margin would round small boxes; keep it below a tenth of the smallest side.
    box->setMargin(std::min(0.04f, 0.1f * std::min({half.x, half.y, half.z}) * 2.0f));
    return box;
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(glm::vec3 scale) {
    // A sphere can't be stretched, so the largest axis decides: radius 0.5 at scale (1, 2, 1)
    // gives 1.
    float s = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(0.001f, radius * s));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(glm::vec3 scale) {
    float r = std::max(0.001f, radius * std::max(scale.x, scale.z));
    // Bullet wants the height of the cylinder part without the two caps. Height 2 with radius 0.5
    // gives 1; a height below twice the radius gives 0, which leaves a sphere.
    float h = std::max(0.0f, height * scale.y - 2.0f * r);
    return std::make_unique<btCapsuleShape>(r, h);
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(glm::vec3 scale) {
    // Bullet's triangle mesh shape is meant for static or kinematic objects, so a mesh on a
    // dynamic body needs a hull. The last test finds a body among the parents when none is
    // attached yet.
    bool asHull = convex || (attachedRigidbody() && !attachedRigidbody()->isKinematic) ||
                  (!attachedRigidbody() && gameObject().GetComponentInParent<Rigidbody>());
    if (vertices.empty()) {
        Log::Error("MeshCollider on '{}' has no vertices; using a tiny sphere.", gameObject().name());
        return std::make_unique<btSphereShape>(0.001f);
    }
    if (asHull) {
        if (!convex)
            Log::Info("MeshCollider on '{}' moves with a body: using its convex hull.", gameObject().name());
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which is then done once after the last point.
        for (glm::vec3 v : vertices) hull->addPoint(ToBt(v * scale), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        return hull;
    }
    // Leftover indices are dropped: eight give two triangles.
    std::size_t triCount = indices.size() / 3;
    if (triCount == 0) {
        Log::Error("MeshCollider on '{}' has no triangles; using a tiny sphere.", gameObject().name());
        return std::make_unique<btSphereShape>(0.001f);
    }
    meshVertices_.clear();
    meshVertices_.reserve(vertices.size() * 3);
    for (glm::vec3 v : vertices) {
        glm::vec3 p = v * scale;
        meshVertices_.insert(meshVertices_.end(), {p.x, p.y, p.z});
    }
    meshIndices_.clear();
    meshIndices_.reserve(triCount * 3);
    for (std::size_t i = 0; i < triCount * 3; ++i) {
        std::uint32_t idx = indices[i];
        if (idx >= vertices.size()) {
            Log::Error("MeshCollider on '{}': index {} is past the {} vertices; clamped.",
                       gameObject().name(), idx, vertices.size());
            // Keeps Bullet from reading past the vertex array. The subtraction can't wrap, since
            // an empty vertex list returned earlier.
            idx = static_cast<std::uint32_t>(vertices.size() - 1);
        }
        meshIndices_.push_back(static_cast<int>(idx));
    }
    // Bullet keeps these pointers and doesn't copy the arrays, so the member vectors and meshData_
    // must stay alive and unchanged as long as the shape is used. They are filled first because
    // the shape's constructor builds its tree from them.
    btIndexedMesh mesh;
    mesh.m_numTriangles = static_cast<int>(triCount);
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(meshIndices_.data());
    mesh.m_triangleIndexStride = 3 * sizeof(int);
    mesh.m_numVertices = static_cast<int>(vertices.size());
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(meshVertices_.data());
    mesh.m_vertexStride = 3 * sizeof(float);
    mesh.m_indexType = PHY_INTEGER;
    mesh.m_vertexType = PHY_FLOAT;
    meshData_ = std::make_unique<btTriangleIndexVertexArray>();
    meshData_->addIndexedMesh(mesh, PHY_INTEGER);
    return std::make_unique<btBvhTriangleMeshShape>(meshData_.get(), true);
}

}  // namespace tv
