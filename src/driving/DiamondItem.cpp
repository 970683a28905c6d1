/*
 * Turns a touch by the player car, from either a trigger or a collision, into one payout that ends
 * with the pickup inactive.
 */
#include "driving/DiamondItem.h"

#include "core/PlayerManager.h"
#include "driving/CameraLevels.h"
#include "driving/CarGameManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"

namespace tv {

void DiamondItem::Collect(GameObject& toucher) {
    if (isDestroy) return;
    // Set before anything is paid, so a second contact arriving by the other route returns at the
    // check above.
    isDestroy = true;
    if (PlayerManager* wallet = PlayerManager::instance()) wallet->AddDiamond(diamondAmount);
    if (fxImpact) {
        GameObject& fx = fxImpact(nullptr);
        fx.transform().SetPosition(toucher.transform().position() + glm::vec3(0.0f, kEffectRaiseM, 0.0f));
    }
    if (CarGameManager* m = CarGameManager::TryInstance()) m->SetDiamondAdder();
    gameObject().SetActive(false);
}

void DiamondItem::OnTriggerEnter(Collider& other) {
    if (IsPlayerCarBody(other)) Collect(other.gameObject());
}

void DiamondItem::OnCollisionEnter(const Collision& collision) {
    if (!IsPlayerCarBody(collision)) return;
    // The collision may carry no object of its own; the collider's object then gives the effect
    // its position.
    Collect(collision.gameObject ? *collision.gameObject : collision.collider->gameObject());
}

}  // namespace tv
