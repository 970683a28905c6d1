/*
 * Turns contacts into points. Trigger and solid contacts are both filtered by layer and lead to
 * Hit, which reports to the item's manager, spawns the effect and switches the item off. The
 * manager has to be set first, or a hit changes nothing.
 */
#include "driving/SmashItem.h"

#include "driving/SmashGameManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

namespace tv {

bool SmashItem::Smashes(const GameObject& other) {
    int layer = other.layer();
    return layer == LayerNames::kPlayerCar || layer == LayerNames::kSmashProps;
}

void SmashItem::Hit() {
    // Several shapes of one car can touch it in the same step: it scores once.
    if (!gameObject().activeInHierarchy()) return;
    SmashGameManager* manager = smashManager.get();
    if (!manager) return;
    if (isPlusPoint)
        manager->AddPoint(SmashPoint);
    else
        manager->SubstractPoint();
    if (smashEffect) {
        GameObject& fx = smashEffect(nullptr);
        fx.transform().SetPositionAndRotation(transform().position() + glm::vec3(0.0f, kEffectRaiseM, 0.0f),
                                              glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // Comes last and makes the check at the top refuse further contacts.
    gameObject().SetActive(false);
}

void SmashItem::OnTriggerEnter(Collider& other) {
    // The touching shape may be a child on another layer, so the object holding its rigidbody is
    // tested too.
    const Rigidbody* body = other.attachedRigidbody();
    if (Smashes(other.gameObject()) || (body && Smashes(body->gameObject()))) Hit();
}

void SmashItem::OnCollisionEnter(const Collision& collision) {
    if ((collision.collider && Smashes(collision.collider->gameObject())) ||
        (collision.gameObject && Smashes(*collision.gameObject)))
        Hit();
}

}  // namespace tv
