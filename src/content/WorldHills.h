#pragma once
// The land round the map's edge: the ridge in the west, the hills beyond the ground on the north, south
// and west, and the coast in the east (a sand strip, the headland, the sea). One height function for what
// is drawn and what a car drives on, so the two never part.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

namespace tv::content {

inline constexpr float kSeaLevelM = 0.35f;  // the water's surface, a little above the ground
inline constexpr float kRidgeCrestHeightM = 60.0f;
// Along the quay (assets/maps/landmarks.json) its wall meets the sea, not the sand; keep the two in step.
inline constexpr float kHarbourZMinM = -500.0f;
inline constexpr float kHarbourZMaxM = 300.0f;

// Where the sea begins (x), where the ridge starts rising and where its crest runs, for a ground of
// ±halfSizeM.
inline float CoastLineX(float halfSizeM) {
    return halfSizeM - 250.0f;
}
inline float RidgeFootX(float halfSizeM) {
    return -(halfSizeM - 300.0f);
}
inline float RidgeCrestX(float halfSizeM) {
    return -(halfSizeM - 150.0f);
}

// Height of the ridge and hills at a point: the ridge inside the ground's west part, the hills beyond
// its edge (under the water east of the coast). 0 on the open ground.
float EdgeHeightM(glm::vec2 pointXZ, float halfSizeM, std::uint32_t seed);
// Height of the sand strip along the coast and the headland; below kSeaLevelM it is under water (below
// 0, under the ground too).
float CoastHeightM(glm::vec2 pointXZ, float halfSizeM);
// Whether the sea covers the point (the water is over it and no land rises through).
bool InSea(glm::vec2 pointXZ, float halfSizeM, std::uint32_t seed);
// What a thing standing at the point stands on: the ground, the ridge or the coast, whichever is higher.
float LandHeightM(glm::vec2 pointXZ, float halfSizeM, std::uint32_t seed);

// A vertex-coloured terrain over a rectangle, in world space (the colours by absolute height and slope,
// so neighbouring pieces match).
std::shared_ptr<Mesh> BuildEdgeTerrain(glm::vec2 minXZ, glm::vec2 maxXZ, glm::vec2 cellM, float halfSizeM,
                                       std::uint32_t seed, bool coast);
// The ridge over the ground's west part, up to the ground's edge.
std::shared_ptr<Mesh> BuildRidge(float halfSizeM, std::uint32_t seed);
// The sand strip along the coast (with a gap at the quay) and the headland.
std::shared_ptr<Mesh> BuildCoast(float halfSizeM);
// The sea's surface east of the coast, reaching far past the draw distance; darker away from the shore.
std::shared_ptr<Mesh> BuildSea(float halfSizeM, float reachM = 5000.0f);

}  // namespace tv::content
