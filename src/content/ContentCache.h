#pragma once
// Meshes and materials that many cars share (rims, tyres, brake parts, lamp materials), built on
// first use and kept for the engine's lifetime. Changing a shared material here changes it on every
// car; per-car materials (paint, trim, rim and caliper colour) are made by the car model instead.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/EngineService.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace tv::content {

class ContentCache : public EngineService {
  public:
    // The cache of the current engine.
    static ContentCache& Get();

    std::shared_ptr<Mesh> GetMesh(const std::string& key,
                                  const std::function<std::shared_ptr<Mesh>()>& build);
    std::shared_ptr<Material> GetMaterial(const std::string& key,
                                          const std::function<std::shared_ptr<Material>()>& build);
    std::size_t meshCount() const { return meshes_.size(); }

  private:
    std::map<std::string, std::shared_ptr<Mesh>> meshes_;
    std::map<std::string, std::shared_ptr<Material>> materials_;
};

}  // namespace tv::content
