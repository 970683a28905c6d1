#pragma once
// Small faceted shapes the world pieces are made of: flat-shaded triangles, frustums (cones and
// trunks), jittered blobs (crowns and rocks), prisms (roofs) and a placement transform. Internal to
// the content module.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshBuilder.h"

namespace tv::content::world_shapes {

// Translation, yaw about +Y, then scale.
glm::mat4 Placement(glm::vec3 position, float yawDeg, glm::vec3 scale = glm::vec3(1.0f));

// One triangle with its own face normal (front where cross(b - a, c - a) points).
void FlatTriangle(MeshBuilder& b, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2);

// A faceted frustum along +Y from y0 (radius r0) to y1 (radius r1), capped; r1 = 0 gives a cone.
void AddFrustum(MeshBuilder& b, glm::vec3 base, float r0, float r1, float height, int sides,
                float turnDeg = 0.0f);

// A faceted ellipsoid whose vertices are pushed in and out by up to `jitter` of the radius.
void AddBlob(MeshBuilder& b, glm::vec3 centre, glm::vec3 radii, std::uint32_t seed, float jitter,
             int segments = 7, int rings = 5);

// A gable roof over a w × d rectangle at height y: the ridge runs along z, rising by `rise`.
void AddGableRoof(MeshBuilder& b, float y, float w, float d, float rise, float overhang);

// Copies of ready-made meshes, turned about +Y, scaled and moved, gathered into one mesh. Plain float
// arithmetic: a map places hundreds of trees and this keeps that quick in debug builds too.
class MeshAppender {
  public:
    explicit MeshAppender(std::string name) : name_(std::move(name)) {}
    void Append(const Mesh& mesh, glm::vec3 position, float yawDeg, float scale);
    std::size_t vertexCount() const { return positions_.size(); }
    // Hands the gathered arrays to a new mesh; the appender is empty afterwards.
    std::shared_ptr<Mesh> Build();

  private:
    std::string name_;
    std::vector<glm::vec3> positions_, normals_;
    std::vector<std::uint32_t> colors_, indices_;
};

// Deterministic value in [0, 1) from integers.
float Hash01(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);

}  // namespace tv::content::world_shapes
