/*
 * Start makes the body dynamic and varies the pitch of its sound, so that props do not all sound
 * alike. A collision that passes both the speed and the layer test leads to Burst, which may run
 * several times: each run is counted and repeats the effect, sound and push, while destroyDelay_
 * lets just one of them schedule the removal.
 */
#include "world/ForceObjectDestroy.h"

#include <glm/geometric.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"

namespace tv {

namespace {

// Either the shape's own object or the collision's object may carry the car layer, so the two can
// be on different layers.
bool FromPlayerCar(const Collision& c) {
    if (c.collider && c.collider->gameObject().layer() == LayerNames::kPlayerCar) return true;
    return c.gameObject && c.gameObject->layer() == LayerNames::kPlayerCar;
}

}  // namespace

void ForceObjectDestroy::Start() {
    if (!Rb) Rb = Ref<Rigidbody>(GetComponent<Rigidbody>());
    if (Rigidbody* rb = Rb.get()) {
        rb->isKinematic = false;
        rb->detectCollisions = true;
    }
    if (auto* audio = GetComponent<AudioSource>())
        audio->pitch = Engine::Current().random().Range(0.7f, 1.1f);
}

void ForceObjectDestroy::OnCollisionEnter(const Collision& collision) {
    if (glm::length(collision.relativeVelocity) > strength && FromPlayerCar(collision)) Burst();
}

void ForceObjectDestroy::Burst() {
    ++bursts_;
    if (GameObject* fx = FX.get()) fx->SetActive(true);
    if (auto* audio = GetComponent<AudioSource>()) audio->Play();
    if (Rigidbody* rb = Rb.get()) rb->AddRelativeForce(glm::vec3(ExplosionForce));
    // Only the first burst sets the removal time, so that a barrel kept rolling under the car still goes.
    if (DestroyAftertime && destroyDelay_ < 0.0) {
        // With time at 0.5 the delay lies between 0.5 and 1.1 s. Storing it also ends the negative
        // state that the test above relies on.
        destroyDelay_ = Engine::Current().random().Range(time, time + kDestroyJitterSeconds);
        GameObject* self = &gameObject();
        Invoke([self] { Destroy(*self); }, destroyDelay_);
    }
}

}  // namespace tv
