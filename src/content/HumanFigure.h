#pragma once
// Low-poly people: bystanders at the mission starts and the driver in the player's car. A figure is a
// hierarchy of bone objects (hips, spine, head, arms of upper arm, forearm and hand, legs of thigh and
// shin) and ONE renderer: every frame it animates, its skin puts each part of a shared bind-pose mesh
// where its bone is, on the CPU, into the figure's own mesh. Clothes and hair colours vary with a seed.
//
// Root space: feet on the ground at the origin, facing +Z, +X to the figure's right. The animator (game
// side) goes on the root before FinishHumanFigure adds the skin, so the skin draws the pose the
// animator made in the same frame.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "content/CarCatalogue.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/render/Color.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace tv {
class Camera;
}

namespace tv::content {

enum HumanBone {
    kHips,
    kSpine,
    kHead,
    kUpperArmL,
    kLowerArmL,
    kHandL,
    kUpperArmR,
    kLowerArmR,
    kHandR,
    kUpperLegL,
    kLowerLegL,
    kUpperLegR,
    kLowerLegR,
    kHumanBoneCount
};
const char* HumanBoneName(HumanBone bone);

inline constexpr float kHumanHipHeightM = 0.95f;  // the hips bone above the feet, standing
// The state names of a figure's clips.
inline constexpr const char* kIdleState = "idle2";
inline constexpr const char* kCheerState = "cheer";
inline constexpr const char* kClapState = "claphands";
inline constexpr const char* kDriveState = "drive";  // seated, reads the float "Steer" (-1 left .. 1 right)

struct HumanLook {
    Color skin, hair, shirt, trousers, shoes;
};
HumanLook HumanLookFor(std::uint32_t seed);

// Poses the figure's mesh from its bones; pauses the figure's animation far from the main camera.
class HumanFigureSkin final : public Component {
  public:
    std::array<Ref<GameObject>, kHumanBoneCount> bones;
    Ref<Component> animator;               // paused with the skin when far (any component)
    float animateDistanceM = 80.0f;        // beyond this from the main camera the figure holds its pose
    float hideHeadWithinM = 0.8f;          // a camera this close to the head (the interior view) sees past it
    std::shared_ptr<const Mesh> bindPose;  // shared: bone-local parts, uv.x holds each vertex's bone
    std::shared_ptr<Mesh> posed;           // this figure's own
    bool headHidden() const { return headHidden_; }
    bool animating() const { return animating_; }

    // Writes the bones' current pose into the mesh.
    void Skin();
    void Update() override;
    void LateUpdate() override;

  private:
    bool animating_ = true;
    bool headHidden_ = false;
    bool skinned_ = false;
    Ref<Camera> camera_;
    int cameraRecheck_ = 0;
};

struct HumanFigureParts {
    Ref<GameObject> root;
    std::array<Ref<GameObject>, kHumanBoneCount> bones;
    Ref<MeshRenderer> renderer;
    Ref<HumanFigureSkin> skin;
    GameObject& bone(HumanBone b) const { return *bones[static_cast<std::size_t>(b)]; }
};

// Builds the bones and the renderer under parent (standing, in its bind pose). Call FinishHumanFigure
// once the animator is on the root.
HumanFigureParts BuildHumanFigure(Transform& parent, std::uint32_t seed, const std::string& name = "human");
// Adds the skin (after the animator, so it runs after it each frame); the skin pauses `animator` (any
// component; the content module does not link the animator) with the figure far from the camera.
void FinishHumanFigure(HumanFigureParts& parts, Component* animator);

// Where the driver sits in a car (car space, see CarModel.h) and where the hands hold the wheel.
struct DriverPlacement {
    glm::vec3 rootPosition{0.0f};  // the figure's root (its feet, were it standing)
    float scale = 1.0f;            // the figure grows or shrinks a little so its eyes meet the driver's eye
    glm::vec3 leftGrip{0.0f}, rightGrip{0.0f};  // on the rim at 9 and 3 o'clock, steering-wheel space
    glm::quat leftGripRotation{1, 0, 0, 0}, rightGripRotation{1, 0, 0, 0};
    float wheelTurnDeg = 90.0f;  // the wheel's turn at full lock, within both hands' reach
    float armScale = 1.0f;       // on the upper arms (and so the forearms and hands)
};
DriverPlacement DriverPlacementFor(const CarDescription& car);

// The clips every figure carries: idle2, cheer, claphands and the seated driving pose.
std::vector<AnimationClip> HumanClips();

}  // namespace tv::content
