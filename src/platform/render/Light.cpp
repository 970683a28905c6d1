/*
 * Registers a light with the renderer while it is enabled, and reads its direction from its
 * transform.
 */
#include "platform/render/Light.h"

#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"

namespace tv {

glm::vec3 Light::direction() const {
    return transform().forward();
}

void Light::OnEnable() {
    Renderer::Get().Register(*this);
}
void Light::OnDisable() {
    Renderer::Get().Unregister(*this);
}

}  // namespace tv
