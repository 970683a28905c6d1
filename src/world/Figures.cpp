/*
 * Drives two kinds of animated figure. A bystander plays one randomly drawn state at Start and
 * does nothing more. The driver binds to its animator in Awake, or in Start if that failed; after
 * that Update smooths the steering and turns the wheel, and the animator's callback puts the hands
 * on their targets.
 */
#include "world/Figures.h"

#include <algorithm>
#include <array>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace tv {

void HumanRandomAnimation::Start() {
    if (!animator) animator = Ref<Animator>(GetComponent<Animator>());
    if (!animator) {
        Log::Error("HumanRandomAnimation on '{}': no animator; the figure stands still.", name());
        return;
    }
    static const std::array<const char*, 3> kStates = {"idle2", "cheer", "claphands"};
    animator->Play(kStates[static_cast<std::size_t>(Engine::Current().random().Range(0, 3))]);
}

void PlayerAnimation::Awake() {
    carController = Ref<VehicleController>(gameObject().GetComponentInParent<VehicleController>(true));
    Bind();
}

void PlayerAnimation::Start() {
    // A driver wired after it was created still gets its hands on the wheel.
    if (!bound_) Bind();
    if (!bound_)
        Log::Error("PlayerAnimation on '{}': 'player' has no animator; the driver's hands stay put.", name());
}

// Leaves bound_ false when there is no animator, which is what lets Start try again. The wheel's
// rotation at this moment becomes the rest pose that Update builds each turn on, so binding has to
// come before the wheel is first turned.
void PlayerAnimation::Bind() {
    if (GameObject* p = player.get()) animator = Ref<Animator>(p->GetComponent<Animator>());
    if (!animator) return;
    // The callback holds a Ref instead of a bare pointer, so a call that comes after this
    // component is gone finds nothing to run.
    const Ref<PlayerAnimation> self(this);
    animator->onAnimatorIK = [self] {
        if (PlayerAnimation* p = self.get()) p->OnAnimatorIK();
    };
    if (GameObject* wheel = steeringWheel.get()) wheelRest_ = wheel->transform().localRotation();
    bound_ = true;
}

void PlayerAnimation::OnDestroy() {
    if (Animator* a = animator.get()) a->onAnimatorIK = nullptr;
}

void PlayerAnimation::Update() {
    const float dt = static_cast<float>(GameTime().deltaTime());
    const float target = carController ? carController->steerInput : 0.0f;
    // Each frame closes a share of 5 * dt of the remaining gap: at dt 0.02 that is a tenth, so
    // steering from 0 towards 1 gives 0.1, then 0.19. The clamp keeps a frame longer than 0.2 s
    // from overshooting the target.
    steerInput += (target - steerInput) * std::clamp(5.0f * dt, 0.0f, 1.0f);
    if (Animator* a = animator.get()) a->SetFloat("Steer", steerInput);
    // Turning right turns the rim's top to the right, as the driver sees it.
    if (GameObject* wheel = steeringWheel.get())
        wheel->transform().SetLocalRotation(
            wheelRest_ *
            glm::angleAxis(glm::radians(-steeringWheelTurnDeg * steerInput), glm::vec3(0, 0, 1)));
}

void PlayerAnimation::OnAnimatorIK() {
    Animator* a = animator.get();
    if (!a) return;
    const std::pair<AvatarIKGoal, GameObject*> hands[] = {{AvatarIKGoal::RightHand, rightHandObj.get()},
                                                          {AvatarIKGoal::LeftHand, leftHandObj.get()}};
    for (const auto& [goal, target] : hands) {
        if (!target) {
            // Both hands share warned_, so the error is logged once even though a missing target
            // is skipped on every pass.
            if (!warned_) Log::Error("PlayerAnimation on '{}': a hand target is not set.", name());
            warned_ = true;
            continue;
        }
        a->SetIKPositionWeight(goal, 1.0f);
        a->SetIKRotationWeight(goal, 1.0f);
        a->SetIKPosition(goal, target->transform().position());
        a->SetIKRotation(goal, target->transform().rotation());
    }
}

}  // namespace tv
