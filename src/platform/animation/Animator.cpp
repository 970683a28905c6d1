#include "platform/animation/Animator.h"

namespace tv {

void Animator::AddClip(AnimationClip clip) {
    clips_[clip.name] = std::move(clip);
}
bool Animator::Play(const std::string&) {
    return false;
}
void Animator::SetFloat(const std::string& name, float value) {
    floats_[name] = value;
}
float Animator::GetFloat(const std::string&) const {
    return 0.0f;
}
void Animator::SetIKPositionWeight(AvatarIKGoal, float) {}
void Animator::SetIKRotationWeight(AvatarIKGoal, float) {}
void Animator::SetIKPosition(AvatarIKGoal, glm::vec3) {}
void Animator::SetIKRotation(AvatarIKGoal, glm::quat) {}
void Animator::LateUpdate() {}

}  // namespace tv
