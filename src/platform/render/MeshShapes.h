#pragma once
// Ready-made procedural meshes. All are centred on the origin unless said otherwise, +Y up, +Z
// forward, closed where the shape is a solid, with normals and uvs.
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

namespace tv {

std::shared_ptr<Mesh> BuildBox(glm::vec3 sizeM);
// Facing +Y; uv repeats every uvTileM metres (0: once over the plane).
std::shared_ptr<Mesh> BuildPlane(float widthM, float depthM, int segmentsX = 1, int segmentsZ = 1,
                                 float uvTileM = 0.0f);
std::shared_ptr<Mesh> BuildSphere(float radiusM, int segments = 24, int rings = 16);
// Axis along +Y.
std::shared_ptr<Mesh> BuildCylinder(float radiusM, float heightM, int segments = 24);

struct WheelDef {
    float radiusM = 0.34f;  // tyre outer radius
    float widthM = 0.24f;
    float rimRadiusM = 0.23f;  // where the tyre's sidewall meets the rim
    int spokes = 5;
    int segments = 32;
};
// A wheel turning about the X axis: submesh 0 the tyre, submesh 1 the rim (lip, dish, spokes, hub).
// The rim's face points to +X (mirror the object for wheels on the left side).
std::shared_ptr<Mesh> BuildWheel(const WheelDef& def = {});

struct RampDef {
    float widthM = 4.0f;
    float lengthM = 6.0f;
    float heightM = 1.5f;
};
// A wedge rising along +Z from z = 0 to z = lengthM, standing on y = 0, centred in x. The slope's uv
// runs 0..1 across and along it (for chevrons); vertex colours are white.
std::shared_ptr<Mesh> BuildRamp(const RampDef& def = {});

struct RoadDef {
    float widthM = 8.0f;
    int lanes = 2;
    float markingWidthM = 0.15f;
    float dashLengthM = 3.0f;  // centre lines; 0 draws solid lines
    float gapLengthM = 4.0f;
    bool edgeLines = true;
    bool kerbs = true;
    float kerbWidthM = 0.35f;
    float kerbHeightM = 0.12f;
    float kerbBlockM = 1.0f;  // red and white blocks along the kerb
    // Colours live in the vertices (give the road a white material so markings stay white).
    Color asphaltColor{0.23f, 0.23f, 0.25f, 1};
    Color markingColor{0.95f, 0.95f, 0.92f, 1};
    Color kerbColorA{0.85f, 0.12f, 0.10f, 1};
    Color kerbColorB{0.95f, 0.95f, 0.95f, 1};
    float surfaceLiftM = 0.01f;  // markings float this much above the asphalt
};
// A road along a polyline (points on the ground, y taken from them). Submesh 0: asphalt and lane
// markings (vertex colours); submesh 1: kerbs. uv.x runs 0..1 across, uv.y is metres along / width.
// Fewer than two distinct points give an empty mesh.
std::shared_ptr<Mesh> BuildRoadStrip(const std::vector<glm::vec3>& centreLine, const RoadDef& def = {});

struct HeightField {
    int samplesX = 0;  // at least 2 each way
    int samplesZ = 0;
    float cellSizeM = 1.0f;
    std::vector<float> heightsM;  // samplesX * samplesZ, row by row along +Z
    float At(int x, int z) const;
};
// Centred in x and z; vertex colours from low (grass) to high (rock) and by slope when colourise.
std::shared_ptr<Mesh> BuildTerrain(const HeightField& field, float uvTileM = 4.0f, bool colourise = true);

}  // namespace tv
