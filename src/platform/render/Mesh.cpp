#include "platform/render/Mesh.h"

#include <fmt/format.h>

namespace tv {

SubMesh Mesh::submesh(std::size_t i) const {
    if (submeshes.empty()) return i == 0 ? SubMesh{0, static_cast<std::uint32_t>(indices.size())} : SubMesh{};
    return i < submeshes.size() ? submeshes[i] : SubMesh{};
}

void Mesh::ReleaseCpuCopy() {
    // Keep what drawing needs without the indices: the submesh ranges.
    if (submeshes.empty()) submeshes.push_back({0, static_cast<std::uint32_t>(indices.size())});
    std::vector<glm::vec3>().swap(positions);
    std::vector<glm::vec3>().swap(normals);
    std::vector<glm::vec2>().swap(uvs);
    std::vector<std::uint32_t>().swap(colors);
    std::vector<std::uint32_t>().swap(indices);
}

namespace {

// Builders grow the arrays by doubling, so a built mesh can hold up to twice what it uses until it is
// uploaded, and longer when it waits unseen (a far cell). Small meshes keep theirs: they may be edited
// every frame, and a trim would make each edit reallocate.
template <class T>
void TrimSpare(std::vector<T>& v) {
    constexpr std::size_t kMinSpareBytes = 16 * 1024;
    if ((v.capacity() - v.size()) * sizeof(T) >= kMinSpareBytes && v.capacity() - v.size() > v.size() / 8)
        v.shrink_to_fit();
}

}  // namespace

void Mesh::Changed() {
    RecalculateBounds();
    TrimSpare(positions);
    TrimSpare(normals);
    TrimSpare(uvs);
    TrimSpare(colors);
    TrimSpare(indices);
    ++version_;
}

void Mesh::RecalculateBounds() {
    bounds_ = Bounds{};
    for (const auto& p : positions) bounds_.Encapsulate(p);
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The cross product's length is twice the area: larger faces weigh more.
        glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
}

std::string Mesh::Validate() const {
    const std::size_t n = positions.size();
    if (indices.size() % 3 != 0)
        return fmt::format("{} indices is not a whole number of triangles", indices.size());
    if (!normals.empty() && normals.size() != n)
        return fmt::format("{} normals for {} vertices", normals.size(), n);
    if (!uvs.empty() && uvs.size() != n) return fmt::format("{} uvs for {} vertices", uvs.size(), n);
    if (!colors.empty() && colors.size() != n)
        return fmt::format("{} colours for {} vertices", colors.size(), n);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= n) return fmt::format("index {} is {}, past the {} vertices", i, indices[i], n);
    }
    for (std::size_t i = 0; i < submeshes.size(); ++i) {
        const auto& s = submeshes[i];
        if (s.indexOffset % 3 != 0 || s.indexCount % 3 != 0 ||
            std::size_t(s.indexOffset) + s.indexCount > indices.size())
            return fmt::format("submesh {} ({} + {}) does not fit the {} indices", i, s.indexOffset,
                               s.indexCount, indices.size());
    }
    return {};
}

}  // namespace tv
