#pragma once
// The measured shape of one car, worked out from its description and body style: where the body
// starts and ends, its side-view top line, the cabin's corners, the wheel arches and the extras each
// style carries. Car space: origin on the ground midway between the axles, +Z forward, +X right, +Y
// up. Internal to the content module; the model builders all read from it.
#include <vector>

#include <glm/glm.hpp>

#include "content/CarCatalogue.h"

namespace tv::content {

// The numbers of one cross-section of the lower body (right half).
struct SectionOutline {
    float hw;          // half-width at the sides
    float top;         // bonnet/deck/belt height in the middle
    float sideTop;     // height of the top edge at the sides
    float bottom;      // underside
    float archBottom;  // outer bottom edge (raised over the wheels)
    float bottomRound, topRound;
    float shoulderY;  // where the vertical side turns in towards the top
    float innerX;     // the arch liners' x
    float beltX;      // where the cabin (or the bed wall) starts
    float tuck;       // how far the rocker draws in under the widest point
    // The outer side from the end of the bottom corner up to the top edge: a tucked-in rocker, the widest
    // point a little under the shoulder, then a rounded tumblehome. (x, y), right half.
    std::vector<glm::vec2> SideProfile() const;
    // A point on the outer side between the bottom corner (0) and the top edge (1).
    glm::vec2 SidePoint(float t) const;
    // The side's x at height y (clamped to the side's span).
    float SideXAt(float y) const;
};

enum class Spoiler { None, Lip, Ducktail, Wing, Roof };

struct CarShape {
    BodyStyle style = BodyStyle::Sedan;
    float length = 4.5f, width = 1.8f, height = 1.4f;
    float zFront = 2.25f, zRear = -2.25f;      // bumpers included
    float bodyFront = 2.2f, bodyRear = -2.2f;  // the painted shell, inside the bumpers
    float halfWidth = 0.9f;                    // the shell, without mirrors
    float sillY = 0.15f;                       // underside of the sills

    // Top of the lower body in side view, (z, y) from rear to front.
    std::vector<glm::vec2> topLine;
    float noseBottomLift = 0.06f, tailBottomLift = 0.09f;
    // The shell's corners at the nose and tail are rounded: quarter ellipses this long along the car, and
    // this deep in plan (the sides) and in side view (the top edge).
    float endRoundLength = 0.14f, endRoundPlan = 0.12f, endRoundTop = 0.06f;

    // Cabin: windscreen base (A), roof front (B), roof rear (C), rear window base (D), z from front to rear.
    float zA = 1.0f, zB = 0.2f, zC = -0.8f, zD = -1.5f;
    float beltY = 0.9f, roofY = 1.4f;
    float beltHalfWidth = 0.8f, roofHalfWidth = 0.65f;
    bool fourDoors = true;

    // Wheels and arches.
    float wheelRadius = 0.33f, wheelWidth = 0.22f, wheelY = 0.33f;
    float zFrontAxle = 1.3f, zRearAxle = -1.3f, trackHalf = 0.78f;
    float archRadius = 0.38f;
    float archFlare = 0.0f;  // extra half-width of the shell over the arches
    // The lip round each arch: its width, and how far it stands proud of the side (inside the stated
    // width: the shell is narrower by that much).
    float archLipWidth = 0.045f, archLipProud = 0.018f;

    // Pick-up bed (zero depth: none).
    float bedFront = 0, bedRear = 0, bedFloorY = 0, bedWall = 0.07f;

    // Extras.
    Spoiler spoiler = Spoiler::None;
    bool hoodScoop = false;
    bool roofRack = false;
    bool spareWheel = false;
    bool bullBar = false;
    bool sideSkirts = false;

    float TopAt(float z) const;         // lower body top (the belt line under the cabin)
    float SideTopAt(float z) const;     // the outer top edge, raised by the fenders over the wheels
    float HalfWidthAt(float z) const;   // shell half-width in plan view
    float BottomAt(float z) const;      // sill line with the ends lifted (arches not included)
    float ArchBottomAt(float z) const;  // the outer bottom edge with the wheel arches cut in
    // How far the shell's ends draw in at z: 1 at the very end, 0 from endRoundLength inwards.
    float EndInset(float z) const;
    SectionOutline SectionAt(float z) const;
    // The arch lip's angles about the axle (0 ahead, pi behind), from the sill over the wheel to the sill.
    glm::vec2 ArchLipAngles(float axle) const;
    // A right-hand point of the arch lip at `angle` and distance r from the axle, `out` metres off the side.
    glm::vec3 ArchLipPoint(float axle, float angle, float r, float out) const;
    bool InCabin(float z) const { return z <= zA && z >= zD; }
};

CarShape MakeCarShape(const CarDescription& car);

}  // namespace tv::content
