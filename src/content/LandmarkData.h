#pragma once
// Where the map's landmarks stand: the harbour, the airfield, the lighthouse, the wind turbines on the
// ridge and the zeppelin's spawn points, read from assets/maps/landmarks.json so that designers can move
// them. Things on the land give only x and z; they stand on whatever is there (ground, quay, ridge,
// headland). A broken file gives one first error naming the file and the field, and no landmarks.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace tv::content {

inline constexpr std::string_view kLandmarksAsset = "maps/landmarks.json";

struct LandmarkPose {
    glm::vec2 positionXZ{0.0f};
    float yawDeg = 0.0f;  // 0: the piece's front faces north (+z)
};

struct LandmarkRect {
    glm::vec2 min{0.0f}, max{0.0f};
};

struct ContainerStack {
    LandmarkPose pose;
    int rows = 1, columns = 1, levels = 1;  // rows along the containers' length, columns across
};

struct Warehouse {
    LandmarkPose pose;  // doors on the front
    glm::vec3 sizeM{30.0f, 10.0f, 20.0f};
};

struct LandmarkPlacements {
    // Harbour: a raised concrete quay whose east edge meets the sea, cranes along that edge.
    LandmarkRect quay;
    float quayHeightM = 1.2f;
    float bollardSpacingM = 18.0f;
    std::vector<LandmarkPose> cranes;  // the front faces the sea
    std::vector<ContainerStack> containerStacks;
    std::vector<Warehouse> warehouses;
    // Airfield.
    glm::vec2 runwayFrom{0.0f}, runwayTo{0.0f};
    float runwayWidthM = 45.0f;
    std::vector<LandmarkRect> pavedAreas;  // taxiways and the apron
    std::vector<LandmarkPose> hangars;     // doors on the front
    std::optional<LandmarkPose> windsock;
    std::vector<LandmarkPose> planes;  // none or two: the two aircraft of which one shows
    // Coast.
    std::optional<LandmarkPose> lighthouse;
    float lampHeightM = 32.0f;
    // Ridge.
    std::vector<LandmarkPose> turbines;  // the rotor faces along the yaw
    float hubHeightM = 45.0f;
    float turbineMinSpeedDeg = 20.0f, turbineMaxSpeedDeg = 45.0f;
    // Sky.
    std::vector<glm::vec3> zeppelinSpawns;

    bool hasHarbour() const { return quay.max.x > quay.min.x; }
    bool hasRunway() const { return runwayFrom != runwayTo; }
};

struct LandmarkLoadResult {
    std::optional<LandmarkPlacements> placements;
    std::string error;  // the first problem; empty when loaded
    std::vector<std::string> errors;
    bool ok() const { return placements.has_value(); }
};

// Places must lie within ±reachM on the ground.
LandmarkLoadResult ParseLandmarks(const nlohmann::json& root, const std::string& fileLabel, float reachM);
LandmarkLoadResult LoadLandmarksAsset(float reachM, std::string_view logicalPath = kLandmarksAsset);

}  // namespace tv::content
