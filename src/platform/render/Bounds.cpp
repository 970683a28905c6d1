#include "platform/render/Bounds.h"

namespace tv {

Bounds Bounds::Transformed(const glm::mat4& m) const {
    if (empty()) return {};
    // Arvo's method: the new extents are the absolute matrix times the old extents.
    glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.0f));
    glm::vec3 e = extents();
    glm::vec3 ne(0.0f);
    for (int col = 0; col < 3; ++col) ne += glm::abs(glm::vec3(m[col])) * e[col];
    return Bounds{c - ne, c + ne};
}

}  // namespace tv
