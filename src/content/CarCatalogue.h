#pragma once
// The car catalogue: every drivable car as a parametric description (shape, colours, tuning, price,
// scores), read from assets/cars.json in showroom order. A car's position in the list is its catalogue
// index. The models (CarModel.h) and the vehicle set-up are built from these descriptions; nothing here
// touches the engine, so any game code and tools may call it.
//
// A bad file is reported as one message naming the file, the line (for a syntax error) and what is
// wrong; the loader never returns part of a catalogue.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/Color.h"

namespace tv::content {

enum class BodyStyle { Hatchback, Coupe, Sedan, Muscle, Sports, Pickup, Offroad, Supercar };
inline constexpr int kBodyStyleCount = 8;

enum class DriveType { Rear, Front, All };
enum class Currency { Cash, Diamond };

// Lower-case names as written in the file ("hatchback", ...).
std::string_view BodyStyleName(BodyStyle style);
bool ParseBodyStyle(std::string_view name, BodyStyle& out);

struct CarDimensions {
    float lengthM = 4.3f;
    float widthM = 1.8f;
    float heightM = 1.4f;  // ground to roof at ride height
    float wheelbaseM = 2.6f;
    float trackM = 1.56f;       // centre to centre of the tyres, both axles
    float rideHeightM = 0.15f;  // ground to the underside of the body sills
    float wheelRadiusM = 0.33f;
    float wheelWidthM = 0.22f;
};

struct CarColors {
    Color body{0.8f, 0.1f, 0.1f, 1};
    Color secondary{0.1f, 0.1f, 0.12f, 1};   // trim: bumpers' lower parts, grille, pillars
    Color glass{0.12f, 0.16f, 0.2f, 0.55f};  // alpha is how opaque the tint is
    Color interior{0.18f, 0.18f, 0.2f, 1};
    Color caliper{0.8f, 0.1f, 0.1f, 1};
    Color rim{0.75f, 0.76f, 0.78f, 1};
};

struct SuspensionTuning {
    float springForce = 35000.0f;  // N/m
    float damper = 4500.0f;        // N·s/m
    float targetPosition = 0.5f;   // 0..1 of the travel, ride height under the car's weight
    float travelM = 0.20f;
};

struct NitroTuning {
    bool enabled = true;
    float consumptionPerSecond = 0.25f;  // share of a full tank per second held
    float regenerateTimeSeconds = 4.0f;  // delay before an empty tank refills
    float torqueMultiplier = 1.35f;
};

struct CarTuning {
    float massKg = 1300.0f;
    float maxEngineTorque = 220.0f;  // Nm
    float maxEngineRPM = 7000.0f;
    float maxspeed = 220.0f;  // km/h
    float finalRatio = 3.70f;
    std::vector<float> gearRatios{3.30f, 2.10f, 1.50f, 1.15f, 0.92f};
    DriveType drive = DriveType::Rear;
    SuspensionTuning suspension;
    NitroTuning nitro;
};

struct CarScores {
    float speed = 50;  // 0..100 each
    float handling = 50;
    float offroad = 20;
};

struct CarDescription {
    std::string name;  // upper-case id, the prefix of the car's saved keys
    std::string displayName;
    BodyStyle bodyStyle = BodyStyle::Sedan;
    CarDimensions dimensions;
    CarColors colors;
    CarTuning tuning;
    int price = 0;
    Currency currency = Currency::Cash;
    CarScores scores;
    int stockRim = 0;  // index into the rim catalogue (Rims.h)
    float rimScale = 1.0f;
    bool offRoad = false;
};

struct CarCatalogueResult {
    std::vector<CarDescription> cars;  // empty whenever error is set
    std::string error;                 // the first problem found, ready to show
    std::vector<std::string> errors;   // every problem found
    bool ok() const { return error.empty(); }
};

// The shipped catalogue, through the asset reader: what the game itself loads.
inline constexpr std::string_view kCarCatalogueAsset = "cars.json";
CarCatalogueResult LoadCarCatalogueAsset(std::string_view logicalPath = kCarCatalogueAsset);
// A catalogue file anywhere (tools, tests of edited copies).
CarCatalogueResult LoadCarCatalogue(const std::filesystem::path& path);
// The same checks on JSON already in memory; fileLabel names the source in messages.
CarCatalogueResult ParseCarCatalogue(const nlohmann::json& root, const std::string& fileLabel);
// Where the reader finds the shipped catalogue, for tools that edit the file itself; the game loads it
// with LoadCarCatalogueAsset.
std::filesystem::path DefaultCarCataloguePath();

}  // namespace tv::content
