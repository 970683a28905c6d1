#pragma once
// Idle bystanders at the mission starts, and the animated person both they and the driver are.
#include <cstdint>
#include <string>

#include "content/HumanFigure.h"
#include "content/MapData.h"
#include "scenes/DriveSceneAnchors.h"

namespace tv {
class Animator;
}

namespace tv::scenes {

// A figure under parent with every clip on its animator, playing `state`.
content::HumanFigureParts BuildAnimatedPerson(Transform& parent, std::uint32_t seed, const std::string& name,
                                              const char* state);

// Where a mission area's bystanders stand (ground positions), facing its base: 6-9 m from it, off the
// roads, ramps and pads, and out of the line from the start volume to the car's start.
std::vector<glm::vec3> BystanderSpots(const content::WorldLayout& layout, const content::MissionArea& area,
                                      int count);

void AddBystanders(const content::MapData& map, const DriveSceneAnchors& anchors);

}  // namespace tv::scenes
