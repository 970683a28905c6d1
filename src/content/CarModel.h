#pragma once
// Procedural car models: BuildCarModel() turns a catalogue description into a low-poly car under a
// root object. Car space: the root's origin is on the ground midway between the axles, +Z forward,
// +X right, +Y up; the wheels touch y = 0 at the described ride height. Game code (showroom,
// customization, spawner) and the vehicle set-up call it; the returned parts are what they attach to.
//
// Hierarchy under root:
//   body              paint (slot 0, CarPaint named after the car) and trim (slot 1, Lit)
//   glass             windscreen, side and rear windows (Glass, double-sided)
//   lamps             head lamps (slot 0) and tail lamps (slot 1), emissive
//   interior          seats, dashboard; child steeringWheel (turns about its local Z)
//   numberPlateFront, numberPlateBack   TextMesh3D ("VELK"), each with a plate renderer "plate"
//   wheelFL, wheelFR, wheelRL, wheelRR  wheel models (see WheelAssembly.h for their children)
//   spareWheel        off-road style only
//   interiorCamera    an empty object at the driver's eyes, looking along +Z
#include <array>
#include <memory>

#include "content/CarCatalogue.h"
#include "content/WheelAssembly.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh3D.h"

namespace tv::content {

inline constexpr const char* kDefaultPlateText = "VELK";
inline constexpr int kBodyPaintSlot = 0;  // slot of the paint material in the body renderer
inline constexpr int kGlassSlot = 0;
inline constexpr const char* kInteriorCameraName = "interiorCamera";

enum WheelPosition { kFrontLeft = 0, kFrontRight = 1, kRearLeft = 2, kRearRight = 3 };

struct CarModelParts {
    Ref<MeshRenderer> body;
    Ref<MeshRenderer> glass;
    Ref<MeshRenderer> lamps;
    Ref<MeshRenderer> interior;
    Ref<GameObject> steeringWheel;
    std::array<Ref<GameObject>, 4> wheels;    // wheel models: FL, FR, RL, RR
    std::array<Ref<GameObject>, 4> calipers;  // same order
    Ref<TextMesh3D> numberPlateFront;
    Ref<TextMesh3D> numberPlateBack;

    // The car's own materials (shared by its renderers; editing one changes this car everywhere).
    std::shared_ptr<Material> paint;
    std::shared_ptr<Material> trim;
    std::shared_ptr<Material> glassMaterial;
    std::shared_ptr<Material> rimMaterial;
    std::shared_ptr<Material> caliperMaterial;
    std::shared_ptr<Material> interiorMaterial;

    WheelFit frontWheel;  // left-hand wheels; set rightSide for the right-hand wheels
    WheelFit rearWheel;
    int rimIndex = 0;
};

CarModelParts BuildCarModel(const CarDescription& car, GameObject& root);

// Where a wheel's centre sits in car space, from the description.
glm::vec3 WheelPositionOf(const CarDescription& car, WheelPosition wheel);
// The wheel fit a description gives (tyre and rim sizes for its style).
WheelFit WheelFitOf(const CarDescription& car, WheelPosition wheel);
// Name of wheel model i ("wheelFL", ...).
const char* WheelName(int wheel);

}  // namespace tv::content
