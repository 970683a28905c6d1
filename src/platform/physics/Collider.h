#pragma once
// Collision shapes as components. A collider under an object with a Rigidbody (itself or a parent)
// becomes one part of that body's compound shape; a collider with no Rigidbody above it is static and
// follows its transform when scene code moves it. A trigger collider never blocks anything: it only
// reports overlaps (OnTriggerEnter/Stay/Exit), to both sides.
//
// Shape fields (size, radius, mesh...) are read when the collider is enabled; after changing them,
// call Refresh().
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsTypes.h"

class btCollisionShape;
class btCollisionObject;
class btTriangleIndexVertexArray;

namespace tv {

namespace physics_detail {
struct ProxyInfo;
}

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    glm::vec3 center{0.0f};  // shape offset in the object's local space
    PhysicMaterial material;

    // The rigidbody this collider is a part of, or none for a static collider or a free trigger.
    Rigidbody* attachedRigidbody() const;
    // World-space bounds of the shape as placed now.
    void GetWorldBounds(glm::vec3& min, glm::vec3& max) const;
    // Rebuilds the shape after its fields changed.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

    // ---- used by the physics world
    btCollisionShape* shape();  // built on demand, scaled by the object's lossy scale
    btCollisionObject* ownObject() const { return object_.get(); }
    physics_detail::ProxyInfo& proxy() { return *proxy_; }
    void SetOwnObject(std::unique_ptr<btCollisionObject> object);
    void SetAttachedBody(Rigidbody* body, int childIndex);
    Rigidbody* partOfBody() const { return attached_; }
    int childIndex() const { return childIndex_; }

  protected:
    virtual std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale) = 0;

  private:
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // static collider or trigger
    std::unique_ptr<physics_detail::ProxyInfo> proxy_;
    Rigidbody* attached_ = nullptr;  // set and cleared by the world while registered
    int childIndex_ = -1;
};

class BoxCollider final : public Collider {
  public:
    glm::vec3 size{1.0f};

  protected:
    std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale) override;
};

class SphereCollider final : public Collider {
  public:
    float radius = 0.5f;

  protected:
    std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale) override;
};

// Along the local Y axis; height includes the two caps.
class CapsuleCollider final : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;

  protected:
    std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale) override;
};

// A triangle mesh (static only), or its convex hull when `convex` is set; a non-convex mesh under a
// moving body is treated as its hull, since moving concave meshes are not supported.
class MeshCollider final : public Collider {
  public:
    MeshCollider();
    ~MeshCollider() override;
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    bool convex = false;

  protected:
    std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale) override;

  private:
    std::unique_ptr<btTriangleIndexVertexArray> meshData_;
    std::vector<int> meshIndices_;
    std::vector<float> meshVertices_;
};

}  // namespace tv
