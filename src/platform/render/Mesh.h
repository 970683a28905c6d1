#pragma once
// Triangle meshes as plain data: positions, normals, uvs, vertex colours, indices split into
// submeshes (one material slot each) and local bounds. No GPU work happens here; the Renderer
// uploads a mesh when it first draws it and again whenever `version` changes, so call Changed()
// after editing the arrays. Meshes are shared assets: hold them through std::shared_ptr.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Bounds.h"
#include "platform/render/Color.h"

namespace tv {

struct SubMesh {
    std::uint32_t indexOffset = 0;
    std::uint32_t indexCount = 0;
};

class Mesh {
  public:
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;      // empty: smooth normals are computed at upload
    std::vector<glm::vec2> uvs;          // empty: zeros
    std::vector<std::uint32_t> colors;   // PackRgba8; empty: white
    std::vector<std::uint32_t> indices;  // triangles
    std::vector<SubMesh> submeshes;      // empty: one submesh of all indices
    // Frees the arrays once the renderer has them; the submeshes and bounds stay, so the mesh still
    // draws and culls. Only for meshes nothing else reads (not colliders, not templates that builders
    // copy); fill the arrays and call Changed() to upload again.
    bool releaseAfterUpload = false;

    static std::shared_ptr<Mesh> Create(std::string name = {}) {
        auto m = std::make_shared<Mesh>();
        m->name = std::move(name);
        return m;
    }

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    std::size_t submeshCount() const { return submeshes.empty() ? 1 : submeshes.size(); }
    SubMesh submesh(std::size_t i) const;

    const Bounds& bounds() const { return bounds_; }
    std::uint64_t version() const { return version_; }

    // Call after editing the arrays: recomputes the bounds, gives back large spare capacity and asks for
    // a new upload.
    void Changed();
    // What releaseAfterUpload does; called by the renderer after an upload.
    void ReleaseCpuCopy();
    void RecalculateBounds();
    // Smooth normals, area weighted, over shared vertices.
    void RecalculateNormals();
    // Empty when the mesh can be drawn; otherwise what is wrong (index out of range, array sizes...).
    std::string Validate() const;

  private:
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

}  // namespace tv
