#pragma once
// A small animator for low-poly figures: a figure is a hierarchy of named bone objects; a state is a
// looping clip of bone rotations (keyframes); float parameters can blend a state (e.g. "Steer" turns
// the driver's shoulders); an inverse-kinematics pass after the clip puts the hands on targets with a
// two-bone solve of upper arm and forearm.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace tv {

enum class AvatarIKGoal { LeftHand, RightHand };

struct AnimationKey {
    float timeS = 0.0f;
    glm::vec3 eulerDeg{0.0f};  // the bone's local rotation offset from its rest pose
};
struct BoneTrack {
    std::string bone;
    std::vector<AnimationKey> keys;  // in time order
};
struct AnimationClip {
    std::string name;
    float lengthS = 1.0f;
    bool loop = true;
    std::vector<BoneTrack> tracks;
};

class Animator final : public Component {
  public:
    // Bones by name, found under this object (every descendant whose name is listed in a clip).
    void AddClip(AnimationClip clip);
    bool Play(const std::string& stateName);  // false (and logged) for an unknown state
    const std::string& currentState() const { return state_; }
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetIKPosition(AvatarIKGoal goal, glm::vec3 worldPosition);
    void SetIKRotation(AvatarIKGoal goal, glm::quat worldRotation);
    // Called in the IK pass, after the clip is applied and before the solve; the driver sets goals here.
    std::function<void()> onAnimatorIK;
    // Which bones make each arm (shoulder joint, elbow, hand); set by the figure builder.
    struct ArmBones {
        Ref<GameObject> upper, lower, hand;
    };
    ArmBones leftArm, rightArm;

    void LateUpdate() override;

  private:
    std::map<std::string, AnimationClip> clips_;
    std::map<std::string, float> floats_;
    std::string state_;
    float stateTime_ = 0.0f;
    struct Goal {
        float positionWeight = 0.0f, rotationWeight = 0.0f;
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
    };
    Goal goals_[2];
};

}  // namespace tv
