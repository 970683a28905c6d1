#include "world/Figures.h"

namespace tv {
void HumanRandomAnimation::Start() {}
void PlayerAnimation::Awake() {}
void PlayerAnimation::Update() {}
void PlayerAnimation::OnAnimatorIK() {}
}  // namespace tv
