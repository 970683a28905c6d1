#pragma once
// Tweens of a Transform's scale, position and rotation. Their target is the Transform (kill with
// TweenEngine::Kill(transform) or Kill(gameObject)); they die with its GameObject.
#include <glm/glm.hpp>

#include "platform/tween/Tween.h"

namespace tv {

class Transform;

Tween DOScale(Transform& t, glm::vec3 endScale, float seconds);
Tween DOScale(Transform& t, float endScale, float seconds);  // all three axes
Tween DOScaleX(Transform& t, float endX, float seconds);
Tween DOScaleY(Transform& t, float endY, float seconds);
Tween DOScaleZ(Transform& t, float endZ, float seconds);

Tween DOMove(Transform& t, glm::vec3 endPosition, float seconds);  // world space
Tween DOMoveX(Transform& t, float endX, float seconds);
Tween DOMoveY(Transform& t, float endY, float seconds);
Tween DOMoveZ(Transform& t, float endZ, float seconds);
Tween DOLocalMove(Transform& t, glm::vec3 endPosition, float seconds);
Tween DOLocalMoveX(Transform& t, float endX, float seconds);
Tween DOLocalMoveY(Transform& t, float endY, float seconds);
Tween DOLocalMoveZ(Transform& t, float endZ, float seconds);

// Turns along the shortest way to the end rotation (Euler degrees, Transform's axis order). Relative
// rotations turn by the given angles, so SetRelative() with (0, 360, 0) spins once around Y.
Tween DORotate(Transform& t, glm::vec3 endEulerDegrees, float seconds);
Tween DOLocalRotate(Transform& t, glm::vec3 endEulerDegrees, float seconds);

// Swings the local scale / local position / local rotation (degrees) around its start by `punch`,
// `vibrato` times with shrinking size, and returns exactly to the start. Elasticity 0..1 scales the
// swings back past the start. Linear by default: the swing already decays.
Tween DOPunchScale(Transform& t, glm::vec3 punch, float seconds, int vibrato = 10, float elasticity = 1.0f);
Tween DOPunchPosition(Transform& t, glm::vec3 punch, float seconds, int vibrato = 10,
                      float elasticity = 1.0f);
Tween DOPunchRotation(Transform& t, glm::vec3 punch, float seconds, int vibrato = 10,
                      float elasticity = 1.0f);

// Jitters the local position by up to `strength` per axis, `vibrato` times a second with shrinking
// size (engine random numbers), and returns exactly to the start.
Tween DOShakePosition(Transform& t, float seconds, glm::vec3 strength, int vibrato = 10);

}  // namespace tv
