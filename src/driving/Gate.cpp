/*
 * Turns a gate's leaf with a tween when the player car enters or leaves, and copies the opposite
 * turn to an optional second leaf each frame. The code here writes isGateOpen only as a swing
 * completes, so it tells which end was last reached, not where the leaf is now.
 */
#include "driving/Gate.h"

#include <glm/gtc/quaternion.hpp>

#include "driving/CameraLevels.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/tween/Tweens.h"

namespace tv {

void Gate::Swing(float yawDeg, bool openWhenDone) {
    GameObject* leaf = GateTrns.get();
    if (!leaf) return;
    TweenEngine::Get().Kill(leaf->transform());
    Ref<Gate> self(this);
    DOLocalRotate(leaf->transform(), {0.0f, yawDeg, 0.0f}, kSwingSeconds).OnComplete([self, openWhenDone] {
        if (Gate* g = self.get()) g->isGateOpen = openWhenDone;
    });
}

void Gate::Update() {
    GameObject* leaf = GateTrns.get();
    GameObject* mirror = mirrorLeaf.get();
    // For a turn about one axis the inverse is the opposite turn: 60° gives -60°.
    if (leaf && mirror) mirror->transform().SetLocalRotation(glm::inverse(leaf->transform().localRotation()));
}

void Gate::Close() {
    if (isGateOpen) Swing(0.0f, false);
}

void Gate::OnTriggerEnter(Collider& other) {
    if (IsPlayerCarBody(other) && !isGateOpen) Swing(kOpenYawDeg, true);
}

void Gate::OnTriggerExit(Collider& other) {
    if (IsPlayerCarBody(other)) Close();
}

void Gate::OnCollisionExit(const Collision& collision) {
    if (IsPlayerCarBody(collision)) Close();
}

}  // namespace tv
