/*
 * Scans the markers once, keeping the best so far. Starting from infinity lets the first live
 * marker at a finite distance take the lead; with none, the result is null.
 */
#include "world/NearestPoint.h"

#include <limits>

namespace tv {

GameObject* NearestPoint(const std::vector<Ref<GameObject>>& points, glm::vec3 from) {
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Ref<GameObject>& p : points) {
        GameObject* g = p.get();
        if (!g) continue;
        float d = glm::distance(g->transform().position(), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = g;
        }
    }
    return best;
}

}  // namespace tv
