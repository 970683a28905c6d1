#pragma once
// The pieces a car model is assembled from, each written into SurfaceBuilders by the file named after
// it. Internal to the content module; CarModel.cpp puts them together.
#include <memory>

#include "content/CarShape.h"
#include "content/SurfaceBuilder.h"
#include "platform/render/Mesh.h"

namespace tv::content {

// Material slots of the body renderer and the lamps renderer.
inline constexpr int kPaintSlot = 0;
inline constexpr int kTrimSlot = 1;
inline constexpr int kBodySlots = 2;
inline constexpr int kHeadLampSlot = 0;
inline constexpr int kTailLampSlot = 1;
inline constexpr int kLampSlots = 2;

// CarBody.cpp: the painted shell lofted from cross-sections, with arches, bonnet and deck.
void BuildLowerBody(const CarShape& shape, SurfaceBuilder& body);
// CarCabin.cpp: the cabin (pillars, roof) into body, its windows into glass.
void BuildCabin(const CarShape& shape, SurfaceBuilder& body, SurfaceBuilder& glass);
// CarDetails.cpp: bumpers, grille, lamps, mirrors, door seams, spoilers and the style's extras.
void BuildBodyDetails(const CarShape& shape, SurfaceBuilder& body, SurfaceBuilder& lamps);
// Where a number plate's centre goes (on the bumper or the tail panel), facing out of that end.
glm::vec3 PlatePosition(const CarShape& shape, bool front);
// CarInterior.cpp: seats, dashboard, console (one slot; vertex colours shade the parts).
void BuildInterior(const CarShape& shape, SurfaceBuilder& interior);
// A steering wheel of 0.19 m radius in its local XY plane, the column along +Z (towards the dash).
std::shared_ptr<Mesh> BuildSteeringWheelMesh();
// Where the steering wheel's centre sits, and its tilt about X in degrees.
glm::vec3 SteeringWheelPosition(const CarShape& shape);
float SteeringWheelTiltDeg(const CarShape& shape);
// The driver's eyes: over the steering wheel and the dashboard, under the roof, behind the windscreen.
glm::vec3 DriverEyePosition(const CarShape& shape);

}  // namespace tv::content
