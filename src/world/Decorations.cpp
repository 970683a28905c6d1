/*
 * Moves or switches scenery, drawing its choices from the engine's random generator. The lamp and
 * the turbine turn through one shared helper by an angle scaled with the frame's delta time, so
 * their speed does not depend on the frame rate. The zeppelin is set up once in Start and then
 * left to an endless tween, while a projectile counts down in Update.
 */
#include "world/Decorations.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"

namespace tv {

namespace {

// Turns the object about an axis of its own, so a tilted rotor or lamp keeps its tilt.
void TurnLocal(Transform& t, glm::vec3 axis, float degrees) {
    const float length = glm::length(axis);
    // The negated test also turns away a NaN length, and a zero axis never reaches the division
    // below.
    if (!(length > 1e-6f) || degrees == 0.0f) return;
    t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(degrees), axis / length));
}

}  // namespace

void Lighthouse::LateUpdate() {
    TurnLocal(transform(), {0.0f, 1.0f, 0.0f},
              kDegreesPerSecond * static_cast<float>(GameTime().deltaTime()));
}

void WindTurbine::Start() {
    Random& random = Engine::Current().random();
    speed = random.Range(minSpeed, maxSpeed);
    // The integer draw leaves out its upper bound, so it gives 0 to 4.
    if (random.Range(0, 5) == 0) SetEnabled(false);  // one in five stands still
}

void WindTurbine::Update() {
    TurnLocal(transform(), axis, speed * static_cast<float>(GameTime().deltaTime()));
}

void Zeeplin::Start() {
    Random& random = Engine::Current().random();
    // The spawn position has to be set before the punch starts, so that the drift happens around
    // it.
    if (!spawnPositions.empty())
        transform().SetPosition(spawnPositions[static_cast<std::size_t>(
            random.Range(0, static_cast<int>(spawnPositions.size())))]);
    TurnLocal(transform(), {0.0f, 1.0f, 0.0f}, static_cast<float>(random.Range(0, 360)));
    DOPunchPosition(transform(), kPunch, kPunchSeconds, 0, 0.0f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
}

void PlaneController::SetPlane() {
    const bool second = Engine::Current().random().Range(0, 2) == 1;
    if (GameObject* p = plane1.get()) p->SetActive(!second);
    if (GameObject* p = plane2.get()) p->SetActive(second);
}

void Projectile::Start() {
    timer = kLifetimeSeconds;
}

void Projectile::Update() {
    if (timer > 0.0f) timer -= static_cast<float>(GameTime().deltaTime());
    // The queue test keeps a projectile that is already waiting for removal from being destroyed
    // again.
    if (!(timer > 0.0f) && !gameObject().isDestroyQueued()) Destroy(gameObject());
}

}  // namespace tv
