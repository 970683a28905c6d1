/*
 * Cuts merged meshes into ground squares, places the pieces as objects, and switches those objects
 * by distance or apparent size. The usual path is SplitByCell or SplitBy, perhaps JoinByCell, then
 * AddPieces, whose placed pieces AddCells pairs by square into near and far versions. From then on
 * LateUpdate passes the main camera's position to ShowFrom, which changes an object only when its
 * state differs from the one remembered. ProjectedSizeCull works the same way on single renderers,
 * by their height in pixels.
 */
#include "content/StaticBatch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace tv::content {

std::vector<MeshPiece> SplitByCell(const Mesh& mesh, float cellM) {
    // Keeps a zero or negative size from reaching the division below.
    const float cell = std::max(cellM, 1e-3f);
    return SplitBy(mesh, [cell](glm::vec3 c) {
        // Floor, not truncation: with 50 m cells, x = -10 belongs to cell -1, whereas a plain cast
        // would put it in cell 0 together with x = 10.
        return glm::ivec2(static_cast<int>(std::floor(c.x / cell)), static_cast<int>(std::floor(c.z / cell)));
    });
}

std::vector<MeshPiece> JoinByCell(const std::vector<MeshPiece>& a, const std::vector<MeshPiece>& b) {
    std::map<std::pair<int, int>, std::vector<const MeshPiece*>> byCell;
    for (const auto* set : {&a, &b})
        for (const MeshPiece& p : *set) byCell[{p.cell.x, p.cell.y}].push_back(&p);
    std::vector<MeshPiece> out;
    for (const auto& [cell, pieces] : byCell) {
        if (pieces.size() == 1) {
            // A piece alone in its square is passed on with its mesh shared, not copied, so later
            // changes to that mesh also reach the input set.
            out.push_back(*pieces.front());
            continue;
        }
        MeshBuilder joined(pieces.front()->mesh->name);
        for (const MeshPiece* p : pieces) joined.AddMesh(*p->mesh);
        out.push_back({{cell.first, cell.second}, joined.Build()});
    }
    return out;
}

std::vector<MeshPiece> SplitBy(const Mesh& source,
                               const std::function<glm::ivec2(glm::vec3 centre)>& cellOf) {
    const Mesh* mesh = &source;
    Mesh withNormals;
    // Normals are worked out on a copy, because the source is const, and before cutting: a vertex
    // on a cut line then averages the triangles on both sides of it.
    if (source.normals.size() != source.positions.size()) {
        withNormals = source;
        withNormals.RecalculateNormals();
        mesh = &withNormals;
    }
    struct Piece {
        std::shared_ptr<Mesh> mesh;
        std::map<std::uint32_t, std::uint32_t> vertexOf;  // source vertex → piece vertex
    };
    auto key = [](glm::ivec2 c) { return std::pair(c.x, c.y); };
    std::map<std::pair<int, int>, Piece> pieces;
    const std::size_t subs = mesh->submeshCount();
    for (std::size_t s = 0; s < subs; ++s) {
        const SubMesh sub = mesh->submesh(s);
        // Stepping by whole triangles leaves out one or two stray indices at the end of a submesh.
        for (std::uint32_t i = sub.indexOffset; i + 3 <= sub.indexOffset + sub.indexCount; i += 3) {
            const std::uint32_t* tri = &mesh->indices[i];
            const glm::vec3 centre =
                (mesh->positions[tri[0]] + mesh->positions[tri[1]] + mesh->positions[tri[2]]) / 3.0f;
            Piece& p = pieces[key(cellOf(centre))];
            if (!p.mesh) p.mesh = Mesh::Create(source.name);
            Mesh& m = *p.mesh;
            // Submeshes keep their slots (and so their materials); a slot a piece lacks stays empty.
            while (m.submeshes.size() <= s)
                m.submeshes.push_back({static_cast<std::uint32_t>(m.indices.size()), 0});
            for (int k = 0; k < 3; ++k) {
                // Gives a source vertex its piece index on first use and reuses it afterwards:
                // triangles 7, 8, 9 and 8, 10, 9 become 0, 1, 2 and 1, 3, 2. A vertex used in two
                // squares is copied into both pieces.
                auto [it, added] =
                    p.vertexOf.try_emplace(tri[k], static_cast<std::uint32_t>(m.positions.size()));
                if (added) {
                    m.positions.push_back(mesh->positions[tri[k]]);
                    m.normals.push_back(mesh->normals[tri[k]]);
                    if (!mesh->uvs.empty()) m.uvs.push_back(mesh->uvs[tri[k]]);
                    if (!mesh->colors.empty()) m.colors.push_back(mesh->colors[tri[k]]);
                }
                m.indices.push_back(it->second);
            }
            m.submeshes.back().indexCount += 3;
        }
    }
    std::vector<MeshPiece> out;
    for (auto& [c, p] : pieces) {
        // A single slot covers all the indices, so the list is dropped and the mesh counts as one
        // whole.
        if (p.mesh->submeshes.size() == 1) p.mesh->submeshes.clear();
        p.mesh->Changed();
        out.push_back({{c.first, c.second}, std::move(p.mesh)});
    }
    return out;
}

std::vector<PlacedPiece> AddPieces(Transform& parent, const char* name, const std::vector<MeshPiece>& pieces,
                                   const std::shared_ptr<Material>& material, bool castShadows) {
    std::vector<PlacedPiece> out;
    for (const MeshPiece& piece : pieces) {
        GameObject& g = GameObject::Create(name, &parent);
        // The flag is set on the mesh itself, so it holds for everyone who shares the piece.
        piece.mesh->releaseAfterUpload = true;  // merged for drawing only: colliders copy their own
        g.AddComponent<MeshRenderer>(piece.mesh, material).castShadows = castShadows;
        out.push_back({piece.cell, &g});
    }
    return out;
}

void StaticBatchLod::AddCells(const std::vector<PlacedPiece>& nearPieces,
                              const std::vector<PlacedPiece>& farPieces) {
    // Squares found in one list only get a null partner. Each list should name a square once,
    // since a second object would replace the first in the pair.
    std::map<std::pair<int, int>, std::pair<GameObject*, GameObject*>> byCell;
    for (const PlacedPiece& p : nearPieces) byCell[{p.cell.x, p.cell.y}].first = p.object;
    for (const PlacedPiece& p : farPieces) byCell[{p.cell.x, p.cell.y}].second = p.object;
    for (const auto& [cell, objects] : byCell) AddCell(objects.first, objects.second);
}

void StaticBatchLod::AddCell(GameObject* nearObject, GameObject* farObject) {
    Bounds b;
    for (GameObject* g : {nearObject, farObject}) {
        if (!g) continue;
        b.Encapsulate(RenderBoundsOf(*g, true));
    }
    // Leaves both objects as they were and adds no cell, so cell numbers count only what was kept.
    if (b.empty()) return;  // nothing drawn, nothing to switch
    Cell c;
    c.nearObject = nearObject;
    c.farObject = farObject;
    c.lo = {b.min.x, b.min.z};
    c.hi = {b.max.x, b.max.z};
    // A new cell is marked near, so the far object must start switched off; ShowFrom acts on
    // changes and would not correct it. The bounds are taken before this, and once only, so the
    // objects are expected to stay put.
    if (farObject) farObject->SetActive(false);
    cells_.push_back(c);
}

float StaticBatchLod::NearDistanceM() const {
    // With nearM at 250, a draw distance of 500 m gives 200 m, while 1000 m would give 400 m and
    // is held to 250 m.
    return std::min(nearM, Renderer::Get().quality().drawDistanceM * kBatchNearShareOfDrawDistance);
}

void StaticBatchLod::ShowFrom(glm::vec3 viewpoint) {
    const glm::vec2 p(viewpoint.x, viewpoint.z);
    const float nearLimit = NearDistanceM();
    for (Cell& c : cells_) {
        // Distance to the nearest point of the cell's rectangle, and zero inside it: for a cell
        // from (0, 0) to (100, 100), a viewpoint at (130, 140) is 50 m away. Height plays no part.
        const float d = glm::length(p - glm::clamp(p, c.lo, c.hi));
        // Either way a cell changes only past the slack, so one on a line does not flicker.
        const bool hidden = c.hidden ? d > cullM - slackM : d > cullM;
        // With the default values a near cell turns far at 270 m and comes back below 250 m.
        bool near = c.near ? d < nearLimit + slackM : d < nearLimit;
        if (!c.farObject) near = true;  // without a far version it keeps its near one
        if (near == c.near && hidden == c.hidden) continue;
        c.near = near;
        c.hidden = hidden;
        if (GameObject* g = c.nearObject.get()) g->SetActive(near && !hidden);
        if (GameObject* g = c.farObject.get()) g->SetActive(!near && !hidden);
    }
}

void StaticBatchLod::LateUpdate() {
    // Without a main camera the cells keep what they last showed.
    if (const Camera* cam = Camera::Main()) ShowFrom(cam->transform().position());
}

void ProjectedSizeCull::Add(MeshRenderer& renderer, float sizeM) {
    items_.push_back({Ref<MeshRenderer>(renderer), sizeM});
}

void ProjectedSizeCull::ShowFrom(glm::vec3 viewpoint, float fieldOfViewDeg, float heightPixels) {
    // Pixels covered by one metre at a distance of one metre: 1080 pixels and 60 degrees give
    // about 935. The clamp keeps the tangent positive and finite.
    const float pixelsPerMetreAt1M =
        heightPixels * 0.5f / std::tan(glm::radians(glm::clamp(fieldOfViewDeg, 1.0f, 179.0f)) * 0.5f);
    for (Item& it : items_) {
        MeshRenderer* r = it.renderer.get();
        if (!r) continue;
        const float d = std::max(glm::length(r->bounds().center() - viewpoint), 1e-3f);
        const float pixels = it.sizeM * pixelsPerMetreAt1M / d;
        // The renderer's own enabled flag is the memory here, so a renderer switched elsewhere is
        // set again on the next call. At 935 pixels, a 0.5 m item disappears beyond about 156 m
        // and returns within about 136 m, where it reaches 3.45 pixels.
        const bool show = r->enabled() ? pixels >= minPixels : pixels >= minPixels * (1.0f + slack);
        if (show != r->enabled()) r->SetEnabled(show);
    }
}

bool ProjectedSizeCull::shows(int i) const {
    // An index out of range throws, while a renderer that is gone counts as not shown.
    const MeshRenderer* r = items_.at(static_cast<std::size_t>(i)).renderer.get();
    return r && r->enabled();
}

void ProjectedSizeCull::LateUpdate() {
    // Height in pixels really rendered: at a resolution scale of 0.5, things drop out at half the
    // distance.
    if (const Camera* cam = Camera::Main())
        ShowFrom(
            cam->transform().position(), cam->fieldOfViewDeg,
            static_cast<float>(Renderer::Get().drawableSize().y) * Renderer::Get().quality().resolutionScale);
}

}  // namespace tv::content
