#pragma once
// Draws a Mesh with one material per submesh. Materials are shared (see Material.h): materials() and
// sharedMaterial() return the shared assets themselves, not copies. A submesh beyond the material
// list uses the last material, so nothing goes undrawn for want of a slot.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace tv {

class GameObject;

class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { materials_ = std::move(materials); }
    // Grows the list when slot is past its end (the gap is filled with this material).
    void SetMaterial(std::size_t slot, std::shared_ptr<Material> material);
    // None when the slot is past the end.
    std::shared_ptr<Material> material(std::size_t slot) const;
    std::shared_ptr<Material> sharedMaterial() const { return material(0); }
    void SetSharedMaterial(std::shared_ptr<Material> material) { SetMaterial(0, std::move(material)); }
    // The material drawing submesh i (the last one for submeshes past the list).
    std::shared_ptr<Material> MaterialForSubmesh(std::size_t submesh) const;

    bool hasPropertyBlock() const { return !block_.empty(); }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void ClearPropertyBlock() { block_.Clear(); }

    bool castShadows = true;
    bool receiveShadows = true;
    // Small props stop being drawn this far from the camera (0: only the quality's draw distance), well
    // before they shrink to a few pixels: every draw call counts on a phone's GPU.
    float maxDrawDistanceM = 0.0f;

    // The mesh's bounds in world space (empty without a mesh).
    Bounds bounds() const;
    Bounds localBounds() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<std::shared_ptr<Material>> materials_;
    MaterialPropertyBlock block_;
};

// The world bounds of every enabled renderer under root (root included); empty when there is none.
Bounds RenderBoundsOf(const GameObject& root, bool includeInactive = false);

}  // namespace tv
