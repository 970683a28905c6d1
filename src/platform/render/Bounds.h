#pragma once
// Axis-aligned bounding boxes. An empty box (no point added yet) stays empty through transforms and
// never widens another box it is merged into.
#include <glm/glm.hpp>

#include <limits>

namespace tv {

struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    static Bounds FromCenterSize(glm::vec3 center, glm::vec3 size) {
        return Bounds{center - size * 0.5f, center + size * 0.5f};
    }
    static Bounds FromMinMax(glm::vec3 lo, glm::vec3 hi) { return Bounds{lo, hi}; }

    bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 center() const { return empty() ? glm::vec3(0) : (min + max) * 0.5f; }
    glm::vec3 size() const { return empty() ? glm::vec3(0) : max - min; }
    glm::vec3 extents() const { return size() * 0.5f; }

    void Encapsulate(glm::vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Encapsulate(const Bounds& b) {
        if (b.empty()) return;
        Encapsulate(b.min);
        Encapsulate(b.max);
    }
    bool Contains(glm::vec3 p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    bool Intersects(const Bounds& b) const {
        return !empty() && !b.empty() && min.x <= b.max.x && max.x >= b.min.x && min.y <= b.max.y &&
               max.y >= b.min.y && min.z <= b.max.z && max.z >= b.min.z;
    }
    // The box around this box's eight corners after the transform.
    Bounds Transformed(const glm::mat4& m) const;
};

}  // namespace tv
