/*
 * Poses a figure's bones in a fixed order: advance the state's time, put known bones back to rest,
 * apply keyframes and then parameter turns, let the callback set hand goals, and bend the arms
 * towards them. Each stage builds on the pose left by the one before, so the order matters: the
 * callback sees the clip's pose and the solve starts from it. Bones are bound by name at first use
 * together with their rest rotation. Goals and float parameters keep their values between frames
 * until set again.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace tv {
namespace {

constexpr float kEpsilon = 1e-6f;

// Gives the shortest turn from one direction to the other: the quaternion (1 + cos, cross product)
// has the right axis and, once normalised, the half angle a quaternion needs. A zero-length input
// gives no turn. For opposite directions both parts shrink to zero, hence the separate branch.
glm::quat FromTo(glm::vec3 from, glm::vec3 to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < kEpsilon || lt < kEpsilon) return {1, 0, 0, 0};
    from /= lf;
    to /= lt;
    const float c = glm::dot(from, to);
    if (c < -0.99999f) {
        // Half a turn about any axis square to `from`.
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), from);
        // The cross product with x vanishes when `from` lies along x; y is then square to it and
        // gives a usable axis.
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), from);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 axis = glm::cross(from, to);
    return glm::normalize(glm::quat(1.0f + c, axis.x, axis.y, axis.z));
}

void TurnWorld(Transform& t, glm::quat turn) {
    // The turn stands on the left, so it acts about world axes rather than the bone's own.
    t.SetRotation(glm::normalize(turn * t.rotation()));
}

}  // namespace

glm::quat SampleTrack(const BoneTrack& track, float timeS) {
    const auto& keys = track.keys;
    if (keys.empty()) return {1, 0, 0, 0};
    if (timeS <= keys.front().timeS) return QuatFromEuler(keys.front().eulerDeg);
    if (timeS >= keys.back().timeS) return QuatFromEuler(keys.back().eulerDeg);
    // Finds the first key later than timeS. The two returns above rule out both ends, so `next`
    // and the key before it exist. Between keys at 0 s and 0.5 s, a time of 0.2 s gives f = 0.4.
    auto next = std::upper_bound(keys.begin(), keys.end(), timeS,
                                 [](float t, const AnimationKey& k) { return t < k.timeS; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    const float span = b.timeS - a.timeS;
    const float f = span > kEpsilon ? (timeS - a.timeS) / span : 1.0f;
    return glm::slerp(QuatFromEuler(a.eulerDeg), QuatFromEuler(b.eulerDeg), f);
}

glm::vec3 SolveElbow(glm::vec3 shoulder, float upper, float lower, glm::vec3 target, glm::vec3 hint) {
    glm::vec3 toTarget = target - shoulder;
    float d = glm::length(toTarget);
    const glm::vec3 dir = d > kEpsilon ? toTarget / d : glm::vec3(0, -1, 0);
    // Never quite straight (the bend plane stays defined) and never folded through itself.
    d = std::clamp(d, std::abs(upper - lower) + 1e-4f, (upper + lower) * 0.99999f);
    // Only the part of the hint square to the reach can bend the elbow. If the hint lies along the
    // reach nothing is left, and a cross product supplies some square direction instead.
    glm::vec3 pole = hint - glm::dot(hint, dir) * dir;
    if (glm::dot(pole, pole) < 1e-8f) {
        pole = glm::cross(dir, glm::vec3(1, 0, 0));
        if (glm::dot(pole, pole) < 1e-8f) pole = glm::cross(dir, glm::vec3(0, 0, 1));
    }
    pole = glm::normalize(pole);
    // Law of cosines for the angle at the shoulder: lengths 3 and 4 with a reach of 5 give (9 + 25
    // - 16) / 30 = 0.6, so the elbow sits 1.8 along the reach and 2.4 out towards the pole.
    const float cosA = std::clamp((upper * upper + d * d - lower * lower) / (2.0f * upper * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    return shoulder + dir * (upper * cosA) + pole * (upper * sinA);
}

// A clip whose name is already present replaces the earlier one.
void Animator::AddClip(AnimationClip clip) {
    std::string name = clip.name;
    clips_[name] = std::move(clip);
}

bool Animator::Play(const std::string& stateName) {
    if (!HasState(stateName)) {
        Log::Error("Animator on '{}': no state '{}'; '{}' keeps playing.", gameObject().name(), stateName,
                   state_);
        return false;
    }
    if (stateName != state_) {
        state_ = stateName;
        stateTime_ = 0.0f;
    }
    return true;
}

void Animator::SetFloat(const std::string& name, float value) {
    floats_[name] = value;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals_[static_cast<int>(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_[static_cast<int>(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKPosition(AvatarIKGoal goal, glm::vec3 worldPosition) {
    goals_[static_cast<int>(goal)].position = worldPosition;
}
void Animator::SetIKRotation(AvatarIKGoal goal, glm::quat worldRotation) {
    goals_[static_cast<int>(goal)].rotation = glm::normalize(worldRotation);
}

Animator::BoundBone* Animator::Bone(const std::string& name) {
    auto it = bones_.find(name);
    if (it != bones_.end()) return it->second.object ? &it->second : nullptr;
    // Depth first under this object; the first of that name wins.
    std::vector<Transform*> open{&transform()};
    Transform* found = nullptr;
    while (!open.empty() && !found) {
        Transform* t = open.back();
        open.pop_back();
        if (t->gameObject().name() == name) found = t;
        // Pushed in reverse so that the first child is popped, and searched, first.
        for (auto c = t->children().rbegin(); c != t->children().rend(); ++c) open.push_back(*c);
    }
    // The entry is made even when the search failed; its empty object makes later calls return
    // null at once, so the search and the error happen once per name.
    BoundBone& b = bones_[name];
    if (!found) {
        Log::Error("Animator on '{}': no bone '{}' under it; its tracks are skipped.", gameObject().name(),
                   name);
        return nullptr;
    }
    b.object = Ref<GameObject>(found->gameObject());
    b.rest = found->localRotation();
    return &b;
}

void Animator::ApplyClip() {
    // The arms are posed afresh each frame too, so last frame's solve never carries over.
    for (const ArmBones* arm : {&leftArm, &rightArm})
        for (const Ref<GameObject>* bone : {&arm->upper, &arm->lower, &arm->hand}) {
            GameObject* g = bone->get();
            if (g && !bones_.count(g->name())) bones_[g->name()] = {*bone, g->transform().localRotation()};
        }
    // Bones the state does not move stand in their rest pose, so a change of state leaves no trace.
    for (auto& [name, bone] : bones_)
        if (GameObject* g = bone.object.get()) g->transform().SetLocalRotation(bone.rest);
    auto it = clips_.find(state_);
    // Without a clip the figure is left at rest, and the arm solve still runs on that pose.
    if (it == clips_.end()) return;
    const AnimationClip& clip = it->second;
    for (const BoneTrack& track : clip.tracks) {
        if (BoundBone* b = Bone(track.bone))
            b->object->transform().SetLocalRotation(b->rest * SampleTrack(track, stateTime_));
    }
    // These turns multiply onto the keyframed rotation, so both can move one bone: 10 degrees per
    // unit at a value of 0.5 adds 5 degrees.
    for (const ParameterTrack& p : clip.parameterTracks) {
        if (BoundBone* b = Bone(p.bone)) {
            Transform& t = b->object->transform();
            t.SetLocalRotation(t.localRotation() * QuatFromEuler(p.eulerDegPerUnit * GetFloat(p.parameter)));
        }
    }
}

void Animator::SolveArm(const ArmBones& arm, AvatarIKGoal goalId, float side) {
    const Goal& goal = goals_[static_cast<int>(goalId)];
    if (goal.positionWeight <= 0.0f && goal.rotationWeight <= 0.0f) return;
    GameObject *upper = arm.upper.get(), *lower = arm.lower.get(), *hand = arm.hand.get();
    if (!upper || !lower || !hand) {
        if (!warnedArms_)
            Log::Error(
                "Animator on '{}': the arms' bones are not set; the hands stay where the clip puts them.",
                gameObject().name());
        warnedArms_ = true;
        return;
    }
    Transform &u = upper->transform(), &l = lower->transform(), &h = hand->transform();
    if (goal.positionWeight > 0.0f) {
        const glm::vec3 s = u.position();
        // Lengths are measured from the current pose in world space, so the figure's scale is
        // already in them.
        const float upperLen = glm::length(l.position() - s);
        const float lowerLen = glm::length(h.position() - l.position());
        if (upperLen > kEpsilon && lowerLen > kEpsilon) {
            const glm::vec3 target = glm::mix(h.position(), goal.position, goal.positionWeight);
            // Elbows bend down and out, as a person's do.
            const glm::vec3 hint = -transform().up() + side * 0.6f * transform().right();
            const glm::vec3 elbow = SolveElbow(s, upperLen, lowerLen, target, hint);
            TurnWorld(u, FromTo(l.position() - s, elbow - s));
            // Turning the upper arm carries the forearm and hand with it, so both joints are read
            // again here; positions from before the turn would aim the forearm wrongly. This
            // relies on each bone being parented under the previous one.
            const glm::vec3 e = l.position();
            TurnWorld(l, FromTo(h.position() - e, target - e));
        }
    }
    // Done last, because the two turns above also rotate the hand.
    if (goal.rotationWeight > 0.0f)
        h.SetRotation(glm::normalize(glm::slerp(h.rotation(), goal.rotation, goal.rotationWeight)));
}

void Animator::Evaluate(float dt) {
    auto it = clips_.find(state_);
    if (it != clips_.end()) {
        const AnimationClip& clip = it->second;
        // Negative time counts as zero. At 1.3 s a looping 1 s clip wraps to 0.3, while one that
        // does not loop holds at 1. A looping clip of no length takes the second branch, which
        // keeps fmod from dividing by zero.
        stateTime_ += std::max(0.0f, dt);
        if (clip.loop && clip.lengthS > kEpsilon)
            stateTime_ = std::fmod(stateTime_, clip.lengthS);
        else
            stateTime_ = std::min(stateTime_, std::max(0.0f, clip.lengthS));
    }
    ApplyClip();
    if (onAnimatorIK) onAnimatorIK();
    // The sign of `side` sends each elbow outwards: -1 towards the figure's left, 1 towards its
    // right.
    SolveArm(leftArm, AvatarIKGoal::LeftHand, -1.0f);
    SolveArm(rightArm, AvatarIKGoal::RightHand, 1.0f);
}

void Animator::LateUpdate() {
    Evaluate(static_cast<float>(GameTime().deltaTime()));
}

}  // namespace tv
