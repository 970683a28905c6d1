#pragma once
// Low-poly, vertex-coloured pieces of the map's landmarks. Each Add* appends one piece to a builder,
// placed by `place` (its foot at the origin, its front along +z, unless said otherwise), and leaves the
// builder's transform reset. The moving parts (aircraft, lighthouse beam and lamp, rotors, zeppelin) are
// whole meshes of their own.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "content/LandmarkData.h"
#include "platform/render/MeshBuilder.h"

namespace tv::content {

inline constexpr glm::vec3 kContainerSizeM{2.44f, 2.6f, 12.2f};
inline constexpr float kContainerGapM = 0.15f;
inline constexpr glm::vec3 kHangarSizeM{40.0f, 14.0f, 30.0f};
inline constexpr float kCraneLegSpanXM = 16.0f, kCraneLegSpanZM = 12.0f, kCraneLegM = 1.1f;
inline constexpr float kCraneHeightM = 34.0f;
inline constexpr float kLighthouseBaseRadiusM = 4.2f;
inline constexpr float kTurbineRotorRadiusM = 21.0f;
inline constexpr float kTurbineBaseRadiusM = 2.0f;

// The quay's slab, in world space: flat on top at heightM, a ramp down to the ground on its west side,
// a dark wall on the sea side with a yellow edge line. Its triangles are also its collider.
void AddQuaySlab(MeshBuilder& b, const LandmarkRect& quay, float heightM);
// Joints between the slabs, a yellow line and a low dark kerb along the sea edge: seen, not felt (a car
// runs over them).
void AddQuayEdge(MeshBuilder& b, const LandmarkRect& quay, float heightM);
void AddBollard(MeshBuilder& b, const glm::mat4& place);
// A gantry crane: legs across ±kCraneLegSpanXM/2 (x) and ±kCraneLegSpanZM/2 (z), its boom reaching out
// along +z over the water. variant picks the paint.
void AddCrane(MeshBuilder& b, const glm::mat4& place, int variant);
// Stack centred on its foot: columns across x, rows along z (the containers' length); some top places
// stay empty, picked from seed.
void AddContainerStack(MeshBuilder& b, const glm::mat4& place, const ContainerStack& stack,
                       std::uint32_t seed);
glm::vec3 ContainerStackSizeM(const ContainerStack& stack);
void AddWarehouse(MeshBuilder& b, const glm::mat4& place, glm::vec3 sizeM);

// In world space, just above the ground: asphalt with edge lines, centreline dashes and threshold bars.
void AddRunway(MeshBuilder& b, glm::vec2 from, glm::vec2 to, float widthM);
void AddPavedArea(MeshBuilder& b, const LandmarkRect& area);
void AddHangar(MeshBuilder& b, const glm::mat4& place);
void AddWindsock(MeshBuilder& b, const glm::mat4& place);
// A small propeller aircraft on its wheels, nose along +z; variant 0 or 1 picks the livery.
std::shared_ptr<Mesh> BuildAircraft(int variant);

// White tower with red bands, gallery and lamp room; the lamp room's glass is left to the lamp mesh.
void AddLighthouse(MeshBuilder& b, const glm::mat4& place, float lampHeightM);
// The lamp room's lit glass (unlit material), centred at the lamp.
std::shared_ptr<Mesh> BuildLighthouseLamp();
// Two soft cones of light out from the lamp along ±z, fading to nothing (additive).
std::shared_ptr<Mesh> BuildLighthouseBeam(float lengthM = 140.0f);

// Tower and nacelle; the nacelle points its hub along +z at hubHeightM.
void AddTurbineTower(MeshBuilder& b, const glm::mat4& place, float hubHeightM);
// How far in front of the tower's axis the hub (and the rotor's centre) sits.
inline constexpr float kTurbineHubForwardM = 4.7f;
// Three blades in the local xy plane round the hub at the origin; it turns about local z.
std::shared_ptr<Mesh> BuildTurbineRotor();

// Silver envelope along +z, gondola below, four tail fins; centred on the envelope.
std::shared_ptr<Mesh> BuildZeppelin();

}  // namespace tv::content
