#pragma once
// The nearest of a list of scene markers to a position: the first strictly nearer one wins, so ties keep
// the earlier marker; destroyed markers are skipped; an empty list gives none.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace tv {

GameObject* NearestPoint(const std::vector<Ref<GameObject>>& points, glm::vec3 from);

}  // namespace tv
