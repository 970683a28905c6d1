#pragma once
// The level rule of the roadside cameras: a camera's prize and requirement at a level, from its own
// first values and its map's table. A level outside the table retires the camera.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/MapData.h"

namespace tv {

using content::CameraLevelStep;

struct CameraLevelValues {
    int prize = 0;
    int required = 0;
};

// Row 0 of steps is level 1; levels run to steps.size(). levelStep is added once per level above the
// first. Any other level has no values: the camera retires.
std::optional<CameraLevelValues> CameraLevel(const std::vector<CameraLevelStep>& steps, int level,
                                             int firstPrize, int firstRequired, int levelStep = 0);

}  // namespace tv

namespace tv {

class Collider;
class Transform;

// The camera's saved level under key; a key not yet there is written as 1 at once.
int ReadCameraLevel(const std::string& key);
// True for a body of the player car (its layer, 21): a trigger's other collider, or either side of a
// collision's other party (its collider's object or its rigidbody's).
bool IsPlayerCarBody(const Collider& other);
struct Collision;
bool IsPlayerCarBody(const Collision& collision);
// Turns a camera's head about the vertical to face target while it is 20 to 200 m away, with the head's
// sideways angle held at kCameraHeadTiltDeg; returns the distance.
inline constexpr float kCameraHeadTiltDeg = -90.0f;
float FaceCameraHead(Transform& head, glm::vec3 target);

class GameObject;
class GameUIManager;
class TextMesh3D;

// Sets a line of a camera's sign, shrunk to the board when the text is longer than it.
void WriteSignLine(TextMesh3D& line, std::string text);
// Sign lines further than this cannot be read at any screen size, and each one is a draw call.
inline constexpr float kSignReadableM = 100.0f;
void ShowSignLinesAt(float distanceM, std::span<TextMesh3D* const> lines);

template <class T>
class Ref;
// Puts camera in the screens' list (GameUIManager::speedGames or jumpGames), which the missions hide
// during a level. Called from the cameras' Init: the screens fill their lists when they start.
void ListOnScreens(GameObject& camera, std::vector<Ref<GameObject>> GameUIManager::*list);

}  // namespace tv
