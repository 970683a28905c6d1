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
// A bone turned by a float parameter on top of the keyframes: offset = eulerDegPerUnit * value.
struct ParameterTrack {
    std::string bone;
    std::string parameter;
    glm::vec3 eulerDegPerUnit{0.0f};
};
struct AnimationClip {
    std::string name;
    float lengthS = 1.0f;
    bool loop = true;
    std::vector<BoneTrack> tracks;
    std::vector<ParameterTrack> parameterTracks;
};

// The rotation a track gives at time t (seconds into the clip): keys slerped, held before the first
// and after the last; identity without keys.
glm::quat SampleTrack(const BoneTrack& track, float timeS);

class Animator final : public Component {
  public:
    // Bones by name, found under this object (every descendant whose name is listed in a clip). A bone's
    // rest pose is its local rotation when the animator first finds it.
    void AddClip(AnimationClip clip);
    bool HasState(const std::string& stateName) const { return clips_.count(stateName) != 0; }
    // Starts a state from its beginning; the running state keeps its time. False (and logged) for an
    // unknown state, which leaves the current one playing.
    bool Play(const std::string& stateName);
    const std::string& currentState() const { return state_; }
    float stateTime() const { return stateTime_; }  // seconds into the current state (wrapped when looping)
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;  // 0 for a parameter never set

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

    // Poses the bones for `dt` more seconds of the state; LateUpdate calls it with the frame's time.
    void Evaluate(float dt);
    void LateUpdate() override;

  private:
    struct BoundBone {
        Ref<GameObject> object;
        glm::quat rest{1, 0, 0, 0};
    };
    BoundBone* Bone(const std::string& name);
    void ApplyClip();
    void SolveArm(const ArmBones& arm, AvatarIKGoal goal, float side);

    std::map<std::string, AnimationClip> clips_;
    std::map<std::string, float> floats_;
    std::map<std::string, BoundBone> bones_;
    std::string state_;
    float stateTime_ = 0.0f;
    bool warnedArms_ = false;
    struct Goal {
        float positionWeight = 0.0f, rotationWeight = 0.0f;
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
    };
    Goal goals_[2];
};

// The two-bone solve on its own: where the elbow goes for a shoulder at `shoulder`, bone lengths
// `upper` and `lower`, a wrist target `target` and a bend direction `hint` (the elbow goes that way).
// The reach is clamped: past full length the arm lies straight towards the target.
glm::vec3 SolveElbow(glm::vec3 shoulder, float upper, float lower, glm::vec3 target, glm::vec3 hint);

}  // namespace tv
