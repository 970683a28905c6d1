#pragma once
// The roadside pieces of the driving map in the world's low-poly, vertex-coloured style: the speed and
// jump cameras on their poles with their signs, gates with a swinging double leaf, and the diamond gem.
// One renderer (a lit and a self-lit submesh) per piece, shared meshes from the content cache.
#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"
#include "platform/render/TextMesh3D.h"

namespace tv::content {

inline constexpr float kCameraPoleM = 5.2f;   // the sign's centre stands this high
inline constexpr float kCameraSignWM = 4.4f;  // the sign board, across
inline constexpr float kCameraSignHM = 2.3f;  // and up

// The three lines of a camera's sign (top to bottom): title, requirement and level, prize.
struct CameraSignTexts {
    TextMesh3D* title = nullptr;
    TextMesh3D* requirement = nullptr;
    TextMesh3D* prize = nullptr;
};

// Shrinks a sign line whose text is wider than the board's face (long titles in some languages);
// call after each SetText.
inline constexpr float kCameraSignTextWM = kCameraSignWM - 0.3f;
void FitSignLine(TextMesh3D& line, float maxWidthM = kCameraSignTextWM);

// A camera on its pole with the sign under `model`: pole foot at the origin, the sign's face towards +Z.
// jump picks the jump camera's colours (orange) over the speed camera's (blue).
CameraSignTexts BuildCameraVisual(GameObject& model, bool jump);

// A gate's two posts (static colliders on root) at ±widthM/2 along X and its leaves: leftLeaf is hinged at
// the −X post and reaches +X, rightLeaf at the +X post reaching −X; each is widthM/2 long.
void BuildGateVisual(GameObject& root, GameObject& leftLeaf, GameObject& rightLeaf, float widthM);
inline constexpr float kGatePostM = 0.5f;

// A cut gem about 0.9 m tall centred on the object, self-lit in the diamonds' colour.
void BuildDiamondVisual(GameObject& gem);

}  // namespace tv::content
