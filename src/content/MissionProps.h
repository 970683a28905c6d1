#pragma once
// The missions' pieces of the world, in the world's low-poly, vertex-coloured style: checkpoint gates,
// start and finish banners, road guards, the area's base marker with its level number, the start props
// (a sign and spectators), smash items, barrels, the carrier's finish bay and the trailer's body. Each
// Build* function adds renderers (and, where it says so, static colliders) under the object it is given
// and returns what the mission needs to reach; the mission components themselves are added by the scene.
#include <memory>

#include <glm/glm.hpp>

#include "content/MapData.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/TextMesh3D.h"
#include "platform/render/Texture.h"

namespace tv::content {

// A checkpoint's scale along local X animates from 0 to kCheckpointActiveScaleX, and it stands with
// local +Z up (its object is turned −90° about X). At that scale it spans widthM along local X.
inline constexpr float kCheckpointActiveScaleX = 3.3f;
void BuildCheckpointVisual(GameObject& checkpoint, float widthM);

// An arch across the road with a banner drawn with `lineMaterial` (shared by every banner, so switching
// its texture switches them all). Forward along the object's +Z is the driving direction.
void BuildStartFinishBanner(GameObject& root, float widthM, const std::shared_ptr<Material>& lineMaterial);
// The banners' material and its two textures, [0] start, [1] finish.
std::shared_ptr<Material> StartFinishLineMaterial();
std::shared_ptr<Texture> StartLineTexture();
std::shared_ptr<Texture> FinishLineTexture();

// A run of plastic road guards along local X, lengthM long, standing on the ground, with a static box
// collider so that it blocks the road.
void BuildRoadGuard(GameObject& root, float lengthM);

// The area's sign: a post with the mission's emblem and colour, and a 3-D level number on its face
// (returned, text "1"). It reads from the side its local +Z points to: the area turns it so that +Z
// points at the car.
TextMesh3D& BuildBaseMarker(GameObject& root, MissionKind kind);
// A start gantry and a few spectators beside the start pose, shown while a level runs.
void BuildStartProps(GameObject& root, MissionKind kind);

// A smash item about 1 m across standing on the ground: green with a plus for plus items, red with a
// minus otherwise.
void BuildSmashItemVisual(GameObject& item, bool plus);
// An oil barrel, 0.9 m tall, 0.6 m across, standing on y = 0.
void BuildBarrelVisual(GameObject& barrel);
inline constexpr float kBarrelHeightM = 0.9f;
inline constexpr float kBarrelRadiusM = 0.3f;

// The finish bay's markings on the ground, sizeM across (x, ·, z), centred on the object, with a post
// at each corner.
void BuildFinishBayVisual(GameObject& bay, glm::vec3 sizeM);
// The trailer's deck, wheels' mudguards and towbar over the physics of BuildTrailer (TrailerLink.h):
// bodySize and towbarLength as given there.
void BuildTrailerVisual(GameObject& trailerRoot, glm::vec3 bodySize, float towbarLength);

}  // namespace tv::content
