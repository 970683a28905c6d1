/*
 * Turns a camera's pose and lens fields into matrices, tests boxes against the six planes of such
 * a matrix, and converts between world points and target pixels. Both pixel conversions take their
 * aspect from the viewport's share of the target, so they undo each other only when given the same
 * target size. Enabling a camera registers it with the Renderer, whose depth-ordered list is where
 * Main looks.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"

namespace tv {

Frustum Frustum::FromMatrix(const glm::mat4& m) {
    // Gribb and Hartmann: the planes are sums and differences of the matrix rows.
    glm::vec4 row[4];
    // glm stores columns, m[column][row], so each row is gathered across the four columns.
    for (int i = 0; i < 4; ++i) row[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    Frustum f;
    f.planes[0] = row[3] + row[0];
    f.planes[1] = row[3] - row[0];
    f.planes[2] = row[3] + row[1];
    f.planes[3] = row[3] - row[1];
    f.planes[4] = row[3] + row[2];
    f.planes[5] = row[3] - row[2];
    // Dividing w along with the normal makes dot(n, point) + w a signed distance in world units,
    // positive inside.
    for (auto& p : f.planes) p /= glm::length(glm::vec3(p));
    return f;
}

bool Frustum::Intersects(const Bounds& b) const {
    if (b.empty()) return false;
    glm::vec3 c = b.center(), e = b.extents();
    for (const auto& p : planes) {
        glm::vec3 n(p);
        // The box's reach along the normal: extents (1, 2, 3) with normal (0, 1, 0) give 2, so the
        // box is out once its centre is more than 2 behind the plane. A box outside the frustum
        // but behind no single plane still counts as visible.
        float r = glm::dot(e, glm::abs(n));
        if (glm::dot(n, c) + p.w < -r) return false;
    }
    return true;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    glm::vec3 eye = t.position();
    // +Z forward with +X on the right is a left-handed frame: a right-handed view would mirror the world.
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    aspect = aspect > 1e-6f ? aspect : 1.0f;
    float nearM = std::max(nearClipM, 1e-4f);
    // Far stays beyond near, because equal planes would divide by zero in the projection.
    float farM = std::max(farClipM, nearM + 1e-3f);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearM, farM);
    }
    return glm::perspectiveLH_NO(glm::radians(glm::clamp(fieldOfViewDeg, 1.0f, 179.0f)), aspect, nearM, farM);
}

glm::vec3 Camera::WorldToScreenPixel(glm::vec3 world, glm::vec2 target) const {
    float aspect = (target.x * viewportRect.z) / std::max(1.0f, target.y * viewportRect.w);
    glm::vec4 clip = ViewProjection(aspect) * glm::vec4(world, 1.0f);
    float dist = glm::dot(world - transform().position(), transform().forward());
    // A point level with the eye has no projection, so only the distance is meaningful here.
    if (std::abs(clip.w) < 1e-9f) return {0, 0, dist};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    float vx = viewportRect.x + (ndc.x * 0.5f + 0.5f) * viewportRect.z;
    float vy = viewportRect.y + (ndc.y * 0.5f + 0.5f) * viewportRect.w;
    // The viewport counts y up and pixels count down: vy = 1 lands on pixel row 0.
    return {vx * target.x, (1.0f - vy) * target.y, dist};
}

Ray Camera::ScreenPixelToRay(glm::vec2 pixel, glm::vec2 target) const {
    float aspect = (target.x * viewportRect.z) / std::max(1.0f, target.y * viewportRect.w);
    glm::mat4 inv = glm::inverse(ViewProjection(aspect));
    float vx = (pixel.x / std::max(1.0f, target.x) - viewportRect.x) / std::max(1e-6f, viewportRect.z);
    float vy =
        ((1.0f - pixel.y / std::max(1.0f, target.y)) - viewportRect.y) / std::max(1e-6f, viewportRect.w);
    // Depths -1 and 1 are the near and far planes, so the ray starts on the near plane, not at the
    // eye.
    glm::vec4 a = inv * glm::vec4(vx * 2 - 1, vy * 2 - 1, -1, 1);
    glm::vec4 b = inv * glm::vec4(vx * 2 - 1, vy * 2 - 1, 1, 1);
    glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
    return Ray{pa, glm::normalize(pb - pa)};
}

Camera* Camera::Main() {
    auto cams = Renderer::Get().CamerasByDepth();
    for (Camera* c : cams) {
        if (c->gameObject().CompareTag("MainCamera")) return c;
    }
    return cams.empty() ? nullptr : cams.front();
}

void Camera::OnEnable() {
    Renderer::Get().Register(*this);
}
void Camera::OnDisable() {
    Renderer::Get().Unregister(*this);
}

}  // namespace tv
