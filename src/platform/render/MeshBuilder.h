#pragma once
// Builds meshes piece by piece: vertices, triangles, quads, boxes, extruded side profiles and lathed
// (revolved) profiles, each under the current transform and colour. Content code composes car
// bodies, rims and props from these; MeshShapes.h has the ready-made shapes.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"

namespace tv {

class MeshBuilder {
  public:
    explicit MeshBuilder(std::string name = {});

    // Every piece added after this lands in a new submesh (a new material slot).
    void BeginSubmesh();
    std::size_t submeshIndex() const { return submeshes_.size() - 1; }

    // Applied to the positions and normals of everything added afterwards.
    void SetTransform(const glm::mat4& m);
    void ResetTransform() { SetTransform(glm::mat4(1.0f)); }
    void SetColor(Color c) { color_ = PackRgba8(c); }

    std::uint32_t AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv);
    std::uint32_t AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv, Color color);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);  // counter-clockwise = front
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    // A flat quad from four corners, counter-clockwise seen from the front; uv (0,0)..(1,1).
    void AddFlatQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 uvMin = {0, 0},
                     glm::vec2 uvMax = {1, 1});

    // An axis-aligned box (before the transform), hard edges, uv 0..1 per face.
    void AddBox(glm::vec3 center, glm::vec3 size);
    // A side profile (points (z, y), a simple polygon in either winding) extruded along x. The half
    // width is halfWidthBottom at the profile's lowest point and halfWidthTop at its highest, so
    // cabins can lean in. Caps are ear-clipped; uv on the sides runs along the profile.
    void AddExtrudedProfile(const std::vector<glm::vec2>& profileZY, float halfWidthBottom,
                            float halfWidthTop);
    // A closed profile (points (radius, x along the axis)) revolved about the x axis. Edges sharper
    // than creaseDeg get split normals.
    void AddLathe(const std::vector<glm::vec2>& profileRadiusX, int segments, float creaseDeg = 50.0f);
    void AddSphere(glm::vec3 center, float radius, int segments = 24, int rings = 16);
    // Axis along y, centred, with caps.
    void AddCylinder(glm::vec3 center, float radius, float height, int segments = 24);
    // Copies another mesh's triangles into the current submesh.
    void AddMesh(const Mesh& mesh);

    std::size_t vertexCount() const { return positions_.size(); }
    // Finishes: bounds computed, one submesh per BeginSubmesh that holds triangles.
    std::shared_ptr<Mesh> Build();

  private:
    glm::vec3 TransformPoint(glm::vec3 p) const;
    glm::vec3 TransformNormal(glm::vec3 n) const;

    std::string name_;
    glm::mat4 transform_{1.0f};
    glm::mat3 normalMatrix_{1.0f};
    bool flipsWinding_ = false;
    std::uint32_t color_ = 0xffffffffu;
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uvs_;
    std::vector<std::uint32_t> colors_;
    std::vector<std::vector<std::uint32_t>> submeshes_;
};

// Triangulates a simple polygon (either winding) by ear clipping; indices into `polygon`, counter-
// clockwise. Empty when the polygon is degenerate.
std::vector<std::uint32_t> TriangulatePolygon(const std::vector<glm::vec2>& polygon);

}  // namespace tv
