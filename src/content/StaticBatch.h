#pragma once
// Levels of detail for the merged static world: each cell of the map has a near object (full detail, a
// renderer per material) and a far one (fewer facets, windows in the wall mesh, no small props, no
// shadows). The main camera's distance across the ground to a cell's bounds picks which one shows, with
// a little slack so a cell on the line does not flicker. Put on the dressing's root by DressWorld.
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace tv {
class MeshRenderer;
}

namespace tv::content {

inline constexpr float kBatchNearM = 250.0f;  // cells closer than this show their full detail
// Up to this share of the quality's draw distance: at a short draw distance the fog hides the far
// versions' fewer facets sooner.
inline constexpr float kBatchNearShareOfDrawDistance = 0.4f;

// One square of the ground and the part of a mesh whose triangles lie in it.
struct MeshPiece {
    glm::ivec2 cell{0};  // floor(x / cellM), floor(z / cellM) of the triangles' centres
    std::shared_ptr<Mesh> mesh;
};

// Cuts a long or wide mesh (a road, a fence, a hillside) into squares of the ground in its own space, by
// where each triangle's centre lies, so that the frustum and the draw distance can drop the squares out
// of view. Together the pieces draw exactly the mesh: the same vertices, normals (smooth ones are worked
// out on the whole mesh first, so no seam shows), uvs, colours and submesh slots. Pieces are in cell order.
std::vector<MeshPiece> SplitByCell(const Mesh& mesh, float cellM);
// The same with the square each triangle goes to chosen from its centre.
std::vector<MeshPiece> SplitBy(const Mesh& mesh, const std::function<glm::ivec2(glm::vec3 centre)>& cellOf);
// Pieces of two sets that share a square joined into one mesh of one submesh (both sets' pieces must
// draw with the same material); the rest as they are. In cell order.
std::vector<MeshPiece> JoinByCell(const std::vector<MeshPiece>& a, const std::vector<MeshPiece>& b);

struct PlacedPiece {
    glm::ivec2 cell{0};
    GameObject* object = nullptr;
};
// A child of parent per piece (SplitByCell), drawn with the material; pieces may be shared.
std::vector<PlacedPiece> AddPieces(Transform& parent, const char* name, const std::vector<MeshPiece>& pieces,
                                   const std::shared_ptr<Material>& material, bool castShadows = true);

class StaticBatchLod final : public Component {
  public:
    float nearM = kBatchNearM;
    float slackM = 20.0f;  // a near cell turns far only this much past nearM
    // A cell farther than this shows nothing at all (for things too small to see from there).
    float cullM = 1e9f;

    // nearM as the renderer's quality has it: shorter at a short draw distance.
    float NearDistanceM() const;

    // A cell made of these objects (either may be none); its bounds are those of their renderers.
    void AddCell(GameObject* nearObject, GameObject* farObject);
    // A cell per square that near or far pieces of the same mesh fall in.
    void AddCells(const std::vector<PlacedPiece>& nearPieces, const std::vector<PlacedPiece>& farPieces);
    // Shows each cell's version as seen from this point.
    void ShowFrom(glm::vec3 viewpoint);

    int cellCount() const { return static_cast<int>(cells_.size()); }
    bool showsNear(int cell) const { return cells_.at(static_cast<std::size_t>(cell)).near; }
    bool showsNothing(int cell) const { return cells_.at(static_cast<std::size_t>(cell)).hidden; }
    // The cell's extent across the ground (x and z).
    void CellArea(int cell, glm::vec2& lo, glm::vec2& hi) const {
        lo = cells_.at(static_cast<std::size_t>(cell)).lo;
        hi = cells_.at(static_cast<std::size_t>(cell)).hi;
    }

    void LateUpdate() override;

  private:
    struct Cell {
        Ref<GameObject> nearObject, farObject;
        glm::vec2 lo{0.0f}, hi{0.0f};  // x and z of the bounds
        bool near = true;
        bool hidden = false;
    };
    std::vector<Cell> cells_;
};

// Hides small loose things (cones) once they would be only a few pixels tall from the main camera, and
// shows them again a little nearer, so one on the line does not flicker. Only their renderers: they
// still collide.
class ProjectedSizeCull final : public Component {
  public:
    float minPixels = 3.0f;  // shown from this projected height up
    float slack = 0.15f;     // shown again only when this share taller than that

    void Add(MeshRenderer& renderer, float sizeM);
    // From a camera with this vertical field of view, on a target this many pixels tall.
    void ShowFrom(glm::vec3 viewpoint, float fieldOfViewDeg, float heightPixels);
    bool shows(int i) const;

    void LateUpdate() override;

  private:
    struct Item {
        Ref<MeshRenderer> renderer;
        float sizeM = 0.0f;
    };
    std::vector<Item> items_;
};

}  // namespace tv::content
