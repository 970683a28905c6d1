/*
 * Looks up shared meshes and materials by key in the current engine's service, running the
 * caller's build function only when the key is new.
 */
#include "content/ContentCache.h"

#include "platform/engine/Engine.h"

namespace tv::content {

ContentCache& ContentCache::Get() {
    return Engine::Current().GetService<ContentCache>();
}

std::shared_ptr<Mesh> ContentCache::GetMesh(const std::string& key,
                                            const std::function<std::shared_ptr<Mesh>()>& build) {
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    // The first build for a key decides its mesh; a null result is kept too.
    return meshes_[key] = build();
}

std::shared_ptr<Material> ContentCache::GetMaterial(const std::string& key,
                                                    const std::function<std::shared_ptr<Material>()>& build) {
    auto it = materials_.find(key);
    if (it != materials_.end()) return it->second;
    return materials_[key] = build();
}

}  // namespace tv::content
