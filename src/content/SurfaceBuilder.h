#pragma once
// Collects triangles for one procedural model, sorted into material slots, and turns them into a Mesh
// with crease-aware smooth normals: faces meeting at less than the crease angle share a normal (a
// rounded body), sharper edges stay hard (a bumper's corner). Slots keep their index even when empty,
// so a renderer's material list never shifts. Internal to the content module.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/render/Mesh.h"

namespace tv::content {

class SurfaceBuilder {
  public:
    explicit SurfaceBuilder(int submeshCount = 1);

    void SetSubmesh(int index) { submesh_ = index; }
    int submesh() const { return submesh_; }
    void SetColor(Color c) { color_ = c; }
    // Smooth faces take part in normal smoothing; flat ones keep their face normal.
    void SetSmooth(bool smooth) { smooth_ = smooth; }
    // Applied to everything added afterwards (points and normals).
    void SetTransform(const glm::mat4& m);
    void ResetTransform() { SetTransform(glm::mat4(1.0f)); }
    // uv for each vertex from its final position; none: (0, 0).
    void SetUvProjection(std::function<glm::vec2(glm::vec3)> uv) { uv_ = std::move(uv); }

    // The front side is where cross(b - a, c - a) points.
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c);
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);
    // Like Quad, but turned so that its front faces away from `inside`.
    void QuadAway(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside);
    // A convex polygon as a fan, turned to face `outward`.
    void ConvexPolygon(const std::vector<glm::vec3>& points, glm::vec3 outward);
    // Eight corners: 0-3 one face, 4-7 the opposite face in the same order. Faces point outwards.
    void Hexahedron(const glm::vec3 (&p)[8]);
    void Box(glm::vec3 center, glm::vec3 size);
    // A box whose top edges are pulled in by `bevel` (a softer, sculpted block).
    void BeveledBox(glm::vec3 center, glm::vec3 size, float bevel);
    // Copies a finished mesh's triangles with their own normals.
    void AppendMesh(const Mesh& mesh);

    std::size_t triangleCount() const { return tris_.size(); }
    std::shared_ptr<Mesh> Build(const std::string& name, float creaseDeg = 38.0f) const;

  private:
    struct Tri {
        glm::vec3 p[3];
        glm::vec3 n[3];
        bool hasNormals = false;
        bool smooth = false;
        int submesh = 0;
        std::uint32_t color = 0xffffffffu;
    };
    glm::vec3 Point(glm::vec3 p) const { return glm::vec3(transform_ * glm::vec4(p, 1.0f)); }

    int submeshCount_;
    int submesh_ = 0;
    Color color_{1, 1, 1, 1};
    bool smooth_ = false;
    glm::mat4 transform_{1.0f};
    glm::mat3 normalMatrix_{1.0f};
    bool flips_ = false;
    std::function<glm::vec2(glm::vec3)> uv_;
    std::vector<Tri> tris_;
};

}  // namespace tv::content
