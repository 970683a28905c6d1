#pragma once
// Benches, litter bins and wooden crates along the town's pavements, in the world's low-poly,
// vertex-coloured style: one renderer and one box shape each, meshes and the material shared through the
// content cache. All are light loose bodies that rest exactly where they were put (asleep, so a still
// bench costs the physics nothing and never creeps) until something touches them. Benches and bins are
// tagged "MovingObject" for the scene's tidy-up; crates are for breaking (the scene adds the breakable
// behaviour to them, and their burst effect is made here).
#include <glm/glm.hpp>

#include <string_view>
#include <vector>

#include "content/MapData.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace tv::content {

enum class FurnitureKind { Bench, Bin, Crate };

inline constexpr std::string_view kMovingObjectTag = "MovingObject";
inline constexpr float kBenchMassKg = 35.0f;
inline constexpr float kBinMassKg = 12.0f;
inline constexpr float kCrateMassKg = 9.0f;
inline constexpr float kCrateSizeM = 0.9f;
// How tall each piece stands, for culling by projected size.
float FurnitureHeightM(FurnitureKind kind);

struct PlacedFurniture {
    FurnitureKind kind = FurnitureKind::Bench;
    glm::vec3 position{0.0f};  // its foot, on the ground
    float yawDeg = 0.0f;       // benches face local +Z (towards the street)
};

// The town: the streets whose centre lines lie wholly inside this rectangle (x, z) get furniture.
struct FurnitureArea {
    glm::vec2 min{-440.0f, -920.0f};
    glm::vec2 max{440.0f, -280.0f};
};

inline constexpr float kFurnitureGroupSpacingM = 150.0f;  // about one group per block side
inline constexpr float kFurnitureFromKerbM = 1.7f;        // from the road's edge to the piece's centre
inline constexpr float kFurnitureCrossingClearM = 10.0f;  // beyond a crossing's own roads' edges

// Where the pieces go: per street segment a bench with a bin beside it on alternating sides of the street,
// and on every third segment a stack of crates across the street. Never on a road, crossing or kept-clear
// zone, never near a crossing. The same map always gives the same list.
std::vector<PlacedFurniture> PlanStreetFurniture(const MapData& map, const FurnitureArea& area = {});

// One piece as a loose body under parent, standing at the pose given in the parent's space.
GameObject& BuildFurniture(FurnitureKind kind, Transform* parent, glm::vec3 position, float yawDeg);

// Holds a loose prop still at the pose it had at its first physics step: after that step (which wakes
// every new body) it is put back exactly and sent to sleep; a touch wakes it as any sleeping body.
// Each time it is switched on again (the streamer below) it does the same, where the prop then stands.
class RestingProp final : public Component {
  public:
    void OnEnable() override { steps_ = 0; }
    // Switched off between the two steps: back to where it stood, so it rests there when switched on.
    void OnDisable() override;
    void FixedUpdate() override;
    bool resting() const { return steps_ >= 2; }

  private:
    int steps_ = 0;
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

// Switches pieces off beyond a distance from the main camera and on again nearer, so that the town's
// furniture costs the physics and the renderer only around the player: a resting body still costs its
// step, and hundreds of them did. Far pieces keep their place (and their slot in the scene's tidy-up).
class FurnitureStreamer final : public Component {
  public:
    float activeM = 110.0f;  // switched on within this distance
    float slackM = 15.0f;    // and off only this much farther, so one on the line does not flicker
    int everyFrames = 10;

    void Add(GameObject& piece);
    void LateUpdate() override;
    // Applies the rule from this viewpoint now.
    void ShowFrom(glm::vec3 viewpoint);
    int activeCount() const;

  private:
    std::vector<Ref<GameObject>> pieces_;
    int frame_ = 0;
};

// The splinters of a burst crate: shown when its object is activated (the breakable's FX), they fly
// apart and fade where the crate burst, then the effect removes itself.
class BurstFx final : public Component {
  public:
    static constexpr float kLifetimeSeconds = 0.6f;
    void OnEnable() override;
    void Update() override;

  private:
    float age_ = 0.0f;
};

}  // namespace tv::content
