/*
 * Ties a mesh and its material slots to the scene: the component registers with the renderer in
 * OnEnable, leaves it in OnDisable, and derives world bounds from the mesh's local ones through
 * the object's transform.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"

namespace tv {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)) {
    if (material) materials_.push_back(std::move(material));
}

void MeshRenderer::SetMaterial(std::size_t slot, std::shared_ptr<Material> material) {
    // The gap gets copies of the pointer, so it is moved only afterwards: slot 2 on an empty list
    // fills 0, 1 and 2.
    if (slot >= materials_.size()) materials_.resize(slot + 1, material);
    materials_[slot] = std::move(material);
}

std::shared_ptr<Material> MeshRenderer::material(std::size_t slot) const {
    return slot < materials_.size() ? materials_[slot] : nullptr;
}

std::shared_ptr<Material> MeshRenderer::MaterialForSubmesh(std::size_t submesh) const {
    // Must precede the clamp: with no materials, size() - 1 would wrap around to a huge index.
    if (materials_.empty()) return nullptr;
    return materials_[std::min(submesh, materials_.size() - 1)];
}

Bounds MeshRenderer::localBounds() const {
    return mesh_ ? mesh_->bounds() : Bounds{};
}

Bounds MeshRenderer::bounds() const {
    return localBounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::OnEnable() {
    Renderer::Get().Register(*this);
}
void MeshRenderer::OnDisable() {
    Renderer::Get().Unregister(*this);
}

Bounds RenderBoundsOf(const GameObject& root, bool includeInactive) {
    Bounds b;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(includeInactive)) {
        if (includeInactive || r->enabled()) b.Encapsulate(r->bounds());
    }
    return b;
}

}  // namespace tv
