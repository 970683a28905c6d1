#pragma once
// The designers' traffic settings (assets/traffic/traffic.json): how many cars share the world, how
// they drive and where they may come and go. A bad file is one error naming the file and the field;
// the game then drives with the defaults below rather than without traffic.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/Color.h"

namespace tv::traffic {

struct TrafficSettings {
    int cars = 40;                // in the whole world
    float speedSpread = 0.1f;     // a car drives at the limit ± this share of it
    float timeGapSeconds = 1.5f;  // to the car ahead
    float minGapM = 6.0f;         // bumper to bumper, standing
    float accelerationMs2 = 2.0f;
    float brakingMs2 = 3.5f;  // comfortable; harder when something cuts in
    float massKg = 1200.0f;
    float physicsNearM = 120.0f;         // closer than this to the player a car is a rigid body
    float leftBehindM = 500.0f;          // farther than this it is taken away
    float hiddenBeyondM = 250.0f;        // out of sight: outside the camera's view or this far from it
    float enterMinM = 150.0f;            // a new car enters this far from the player...
    float enterMaxM = 400.0f;            // ...and no farther
    float giveUpPrioritySeconds = 4.0f;  // a car waiting this long at a crossing stops yielding
    std::vector<Color> colors{{0.78f, 0.06f, 0.18f, 1},
                              {0.12f, 0.31f, 0.61f, 1},
                              {0.95f, 0.95f, 0.95f, 1},
                              {0.13f, 0.13f, 0.14f, 1},
                              {0.6f, 0.63f, 0.65f, 1}};
};

struct TrafficSettingsResult {
    TrafficSettings settings;  // the defaults whenever error is set
    std::string error;
    bool ok() const { return error.empty(); }
};

inline constexpr std::string_view kTrafficSettingsAsset = "traffic/traffic.json";
TrafficSettingsResult LoadTrafficSettingsAsset(std::string_view logicalPath = kTrafficSettingsAsset);
TrafficSettingsResult ParseTrafficSettings(const nlohmann::json& root, const std::string& fileLabel);

}  // namespace tv::traffic
