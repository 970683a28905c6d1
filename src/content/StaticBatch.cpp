#include "content/StaticBatch.h"

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace tv::content {

void StaticBatchLod::AddCell(GameObject* nearObject, GameObject* farObject) {
    Bounds b;
    for (GameObject* g : {nearObject, farObject}) {
        if (!g) continue;
        b.Encapsulate(RenderBoundsOf(*g, true));
    }
    if (b.empty()) return;  // nothing drawn, nothing to switch
    Cell c;
    c.nearObject = nearObject;
    c.farObject = farObject;
    c.lo = {b.min.x, b.min.z};
    c.hi = {b.max.x, b.max.z};
    if (farObject) farObject->SetActive(false);
    cells_.push_back(c);
}

void StaticBatchLod::ShowFrom(glm::vec3 viewpoint) {
    const glm::vec2 p(viewpoint.x, viewpoint.z);
    for (Cell& c : cells_) {
        const float d = glm::length(p - glm::clamp(p, c.lo, c.hi));
        const bool near = c.near ? d < nearM + slackM : d < nearM;
        // A cell without a far version keeps its near one: nothing of it may vanish.
        if (near == c.near || (!near && !c.farObject)) continue;
        c.near = near;
        if (GameObject* g = c.nearObject.get()) g->SetActive(near);
        if (GameObject* g = c.farObject.get()) g->SetActive(!near);
    }
}

void StaticBatchLod::LateUpdate() {
    if (const Camera* cam = Camera::Main()) ShowFrom(cam->transform().position());
}

}  // namespace tv::content
