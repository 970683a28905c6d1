/*
 * Builds the tweens that act on a Transform. The public factories choose a kind, an axis and an
 * end value, then go through Make, which creates the tween in the current engine's TweenStore and
 * fills in its state. Axis, Punch and the shake factory add what their form needs. Nothing is
 * moved here: the factories only record what the store is to play, and return a handle that can
 * still be adjusted by chained setters.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenStore.h"

namespace tv {
namespace {

// The GameObject is the liveness (a Transform is not an engine object); the Transform is the target.
Tween Make(Transform& t, TweenKind kind, int axis, glm::vec3 end, float seconds,
           TweenMotion motion = TweenMotion::Lerp) {
    // Get() creates the tween engine on first use, so a factory needs a current engine but no
    // earlier setup.
    TweenStore& store = TweenEngine::Get().store();
    GameObject& g = t.gameObject();
    Tween tween = store.Create(kind, seconds, g.objectId(), &t, &g);
    TweenState& s = store.state(tween.index);
    // An axis of -1 stands for all three components; 0, 1 and 2 are x, y and z.
    s.axis = static_cast<std::int8_t>(axis);
    s.motion = motion;
    if (axis >= 0) {
        // Only the tweened component counts; see TweenStore::Start.
        s.end = glm::vec4(0.0f);
        s.end[axis] = end[axis];
    } else {
        s.end = glm::vec4(end, 0.0f);
    }
    // Punch and shake carry their own decay, so the ease set by Create is replaced. A later
    // SetEase on the handle still overrides this.
    if (motion != TweenMotion::Lerp) s.ease = Ease::Linear;
    return tween;
}

// The axis must be 0 to 2, since it indexes the vector directly; -1 is for Make only. DOMoveY(t,
// 5, 1) passes axis 1 and the end (0, 5, 0).
Tween Axis(Transform& t, TweenKind kind, int axis, float value, float seconds) {
    glm::vec3 end(0.0f);
    end[axis] = value;
    return Make(t, kind, axis, end, seconds);
}

// The punch vector goes into the end value, where it is a swing size and not a destination.
// Vibrato and elasticity are stored as given; PunchCurve does the limiting.
Tween Punch(Transform& t, TweenKind kind, glm::vec3 punch, float seconds, int vibrato, float elasticity) {
    Tween tween = Make(t, kind, -1, punch, seconds, TweenMotion::Punch);
    TweenState& s = TweenEngine::Get().store().state(tween.index);
    s.vibrato = vibrato;
    s.elasticity = elasticity;
    return tween;
}

}  // namespace

Tween DOScale(Transform& t, glm::vec3 endScale, float seconds) {
    return Make(t, TweenKind::LocalScale, -1, endScale, seconds);
}
Tween DOScale(Transform& t, float endScale, float seconds) {
    return DOScale(t, glm::vec3(endScale), seconds);
}
Tween DOScaleX(Transform& t, float endX, float seconds) {
    return Axis(t, TweenKind::LocalScale, 0, endX, seconds);
}
Tween DOScaleY(Transform& t, float endY, float seconds) {
    return Axis(t, TweenKind::LocalScale, 1, endY, seconds);
}
Tween DOScaleZ(Transform& t, float endZ, float seconds) {
    return Axis(t, TweenKind::LocalScale, 2, endZ, seconds);
}

Tween DOMove(Transform& t, glm::vec3 endPosition, float seconds) {
    return Make(t, TweenKind::Position, -1, endPosition, seconds);
}
Tween DOMoveX(Transform& t, float endX, float seconds) {
    return Axis(t, TweenKind::Position, 0, endX, seconds);
}
Tween DOMoveY(Transform& t, float endY, float seconds) {
    return Axis(t, TweenKind::Position, 1, endY, seconds);
}
Tween DOMoveZ(Transform& t, float endZ, float seconds) {
    return Axis(t, TweenKind::Position, 2, endZ, seconds);
}
Tween DOLocalMove(Transform& t, glm::vec3 endPosition, float seconds) {
    return Make(t, TweenKind::LocalPosition, -1, endPosition, seconds);
}
Tween DOLocalMoveX(Transform& t, float endX, float seconds) {
    return Axis(t, TweenKind::LocalPosition, 0, endX, seconds);
}
Tween DOLocalMoveY(Transform& t, float endY, float seconds) {
    return Axis(t, TweenKind::LocalPosition, 1, endY, seconds);
}
Tween DOLocalMoveZ(Transform& t, float endZ, float seconds) {
    return Axis(t, TweenKind::LocalPosition, 2, endZ, seconds);
}

// The angles are stored as Euler degrees without reducing them, so a relative turn of 360 is still
// 360 when the tween plays.
Tween DORotate(Transform& t, glm::vec3 endEulerDegrees, float seconds) {
    return Make(t, TweenKind::Rotation, -1, endEulerDegrees, seconds);
}
Tween DOLocalRotate(Transform& t, glm::vec3 endEulerDegrees, float seconds) {
    return Make(t, TweenKind::LocalRotation, -1, endEulerDegrees, seconds);
}

Tween DOPunchScale(Transform& t, glm::vec3 punch, float seconds, int vibrato, float elasticity) {
    return Punch(t, TweenKind::LocalScale, punch, seconds, vibrato, elasticity);
}
// Works on the local position, unlike DOMove, which uses the world position.
Tween DOPunchPosition(Transform& t, glm::vec3 punch, float seconds, int vibrato, float elasticity) {
    return Punch(t, TweenKind::LocalPosition, punch, seconds, vibrato, elasticity);
}
Tween DOPunchRotation(Transform& t, glm::vec3 punch, float seconds, int vibrato, float elasticity) {
    return Punch(t, TweenKind::LocalRotation, punch, seconds, vibrato, elasticity);
}

// The strength takes the place of the end value, as the punch does in Punch.
Tween DOShakePosition(Transform& t, float seconds, glm::vec3 strength, int vibrato) {
    Tween tween = Make(t, TweenKind::LocalPosition, -1, strength, seconds, TweenMotion::Shake);
    TweenState& s = TweenEngine::Get().store().state(tween.index);
    s.vibrato = vibrato;
    // The seed is drawn once, at creation, and kept in the state. Each new shake therefore takes
    // one number from the engine's generator, which also affects what its other users draw next.
    s.shakeSeed = Engine::Current().random().NextU32();
    return tween;
}

}  // namespace tv
