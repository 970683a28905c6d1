#pragma once
// Where a driving scene's map puts the things the drive loop adds: the map builder fills this, the drive
// loop set-up places its respawn points, boost pads and teleport volume there.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace tv::scenes {

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct DriveSceneAnchors {
    std::vector<Pose> spawnPoints;    // where the player car may start
    std::vector<Pose> respawnPoints;  // where a lost car is put back
    std::vector<Pose> boostPads;      // pads lie flat on the road, forward along the driving direction
    Pose teleportVolume;              // a box volume somewhere off the road
    glm::vec3 teleportVolumeSize{6.0f, 4.0f, 6.0f};
    std::vector<Pose> teleportTargets;
    float respawnHeight = -20.0f;  // below this the car is put back
};

}  // namespace tv::scenes
