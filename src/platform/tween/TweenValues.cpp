// How each kind of tween reads and writes its value, and the value at a point of a loop.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/TweenStore.h"

namespace tv {
namespace {

// The vec4 keeps w last, while the glm::quat constructor takes it first.
glm::quat ToQuat(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}
glm::vec4 FromQuat(const glm::quat& q) {
    return glm::vec4(q.x, q.y, q.z, q.w);
}
bool IsRotation(TweenKind k) {
    return k == TweenKind::Rotation || k == TweenKind::LocalRotation;
}

// Repeatable noise in -1..1 for a shake point, so a shake needs no storage of its own.
float Noise(std::uint32_t seed, std::uint32_t n) {
    // Seed and n fill separate halves of the 64 bits, so different pairs enter the mixing as
    // different numbers.
    std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32 | n) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly. Divided by 2^23 they span 0 to just under 2, so the
    // result reaches -1 but stays just below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1u << 23) - 1.0f;
}

}  // namespace

// Packs the current value into a vec4, with unused components at 0. A missing getter or a
// destroyed object reads as zero.
glm::vec4 TweenStore::Read(std::uint32_t i) {
    const TweenState& s = states_[i];
    if (s.kind == TweenKind::Custom) {
        TweenHooks& h = hooks_[i];
        return h.get ? h.get() : glm::vec4(0.0f);
    }
    // The cast requires `life` to name a GameObject for every kind other than Custom that gets
    // here.
    auto* g = static_cast<GameObject*>(ResolveObject(s.life));
    if (!g) return glm::vec4(0.0f);
    const Transform& t = g->transform();
    switch (s.kind) {
        case TweenKind::LocalScale:
            return glm::vec4(t.localScale(), 0.0f);
        case TweenKind::Position:
            return glm::vec4(t.position(), 0.0f);
        case TweenKind::LocalPosition:
            return glm::vec4(t.localPosition(), 0.0f);
        case TweenKind::Rotation:
            return FromQuat(t.rotation());
        case TweenKind::LocalRotation:
            return FromQuat(t.localRotation());
        default:
            return glm::vec4(0.0f);
    }
}

void TweenStore::Write(std::uint32_t i, const glm::vec4& v) {
    const TweenState& s = states_[i];
    if (s.kind == TweenKind::Custom) {
        TweenHooks& h = hooks_[i];
        if (h.set) h.set(v);
        return;
    }
    auto* g = static_cast<GameObject*>(ResolveObject(s.life));
    if (!g) return;
    Transform& t = g->transform();
    // Takes the other components from the object at each write, so a tween on axis 1 changes y and
    // keeps whatever x and z have become meanwhile.
    auto merged = [&](glm::vec3 current) {
        if (s.axis < 0) return glm::vec3(v);
        current[s.axis] = v[s.axis];
        return current;
    };
    switch (s.kind) {
        case TweenKind::LocalScale:
            t.SetLocalScale(merged(t.localScale()));
            break;
        case TweenKind::Position:
            t.SetPosition(merged(t.position()));
            break;
        case TweenKind::LocalPosition:
            t.SetLocalPosition(merged(t.localPosition()));
            break;
        case TweenKind::Rotation:
            t.SetRotation(ToQuat(v));
            break;
        case TweenKind::LocalRotation:
            t.SetLocalRotation(ToQuat(v));
            break;
        default:
            break;
    }
}

// Joins random points with straight lines, each point smaller than its limit before it. Vibrato 10
// over 0.5 s gives 5 points; fraction 0.5 is position 2.5, halfway between point 2 (limit 0.6 of
// the strength) and point 3 (0.4). Both end points are 0, so the shake leaves from and returns to
// the start value.
double TweenStore::ShakeOffset(const TweenState& s, double fraction, int component) const {
    const int points = std::max(2, static_cast<int>(std::ceil(s.vibrato * s.duration)));
    auto point = [&](int k) -> double {
        if (k <= 0 || k >= points) return 0.0;
        const double size = 1.0 - static_cast<double>(k) / points;
        // The factor 4 keeps the components' noise numbers apart.
        return Noise(s.shakeSeed, static_cast<std::uint32_t>(k * 4 + component)) * s.end[component] * size;
    };
    const double pos = std::clamp(fraction, 0.0, 1.0) * points;
    // At fraction 1 the cap keeps k on the last segment, with f = 1.
    const int k = std::min(static_cast<int>(pos), points - 1);
    const double f = pos - k;
    return point(k) + (point(k + 1) - point(k)) * f;
}

// Takes seconds within one loop, already mirrored by Render for Yoyo. Write may run a caller's
// setter that kills the tween, so Render checks Alive afterwards.
void TweenStore::ApplyAt(std::uint32_t i, double loopSeconds) {
    const TweenState& s = states_[i];
    if (s.kind == TweenKind::Callback) return;
    const float e = Evaluate(s.ease, static_cast<float>(loopSeconds), static_cast<float>(s.duration),
                             s.overshoot, s.period);
    if (s.kind == TweenKind::Sequence) {
        // Linear passes the time through as a double instead of rounding it through the float `e`.
        DriveChildren(i, s.ease == Ease::Linear ? loopSeconds : static_cast<double>(e) * s.duration);
        return;
    }
    glm::vec4 v;
    switch (s.motion) {
        case TweenMotion::Lerp:
            if (IsRotation(s.kind)) {
                const glm::quat q0 = ToQuat(s.start);
                if (e == 0.0f) {
                    v = s.start;
                } else if (s.endIsQuat) {
                    v = e == 1.0f ? s.end : FromQuat(glm::slerp(q0, ToQuat(s.end), e));
                } else {
                    // Only relative rotations still hold Euler degrees after Start. Scaling the
                    // angles keeps full turns: 360 degrees at e = 0.5 is half a turn, where a
                    // slerp would find start and end equal.
                    v = FromQuat(q0 * QuatFromEuler(glm::vec3(s.end) * e));
                }
            } else {
                // Written this way the ends are exact: e = 0 gives start, e = 1 gives end.
                v = s.start * (1.0f - e) + s.end * e;
            }
            break;
        case TweenMotion::Punch: {
            const float f = PunchCurve(e, s.vibrato, s.elasticity);
            v = IsRotation(s.kind) ? FromQuat(ToQuat(s.start) * QuatFromEuler(glm::vec3(s.end) * f))
                                   : s.start + s.end * f;
            // Returns the stored start exactly, free of rounding.
            if (f == 0.0f) v = s.start;
            break;
        }
        case TweenMotion::Shake:
            v = s.start;
            if (e < 1.0f) {
                for (int c = 0; c < 3; ++c) v[c] += static_cast<float>(ShakeOffset(s, e, c));
            }
            break;
    }
    Write(i, v);
}

// Swaps the roles of the values: the given end is written to the object at once and the current
// value becomes the end. At 5 with end 2 it plays from 2 to 5; if relative, from 7 to 5. Start
// later reads its start value back from the object, hence the immediate write.
void TweenStore::ApplyFrom(std::uint32_t i) {
    TweenState& s = states_[i];
    if (s.started || s.fromApplied || s.motion != TweenMotion::Lerp || s.kind == TweenKind::Sequence ||
        s.kind == TweenKind::Callback) {
        return;
    }
    const glm::vec4 current = Read(i);
    // Fetched again because Read may run a getter, and a tween created there can reallocate
    // states_.
    TweenState& t = states_[i];
    glm::vec4 from;
    if (IsRotation(t.kind)) {
        const glm::quat q = ToQuat(current);
        from = FromQuat(t.relative ? q * QuatFromEuler(glm::vec3(t.end)) : QuatFromEuler(glm::vec3(t.end)));
        // The end becomes a quaternion below; without the flag Start would convert it as Euler
        // degrees.
        t.endIsQuat = true;
    } else if (t.relative) {
        from = current + t.end;
    } else if (t.axis >= 0) {
        from = current;
        from[t.axis] = t.end[t.axis];
    } else {
        from = t.end;
    }
    t.end = current;
    // Otherwise Start would add the start value to an end that is already absolute.
    t.relative = false;
    t.fromApplied = true;
    Write(i, from);
}

}  // namespace tv
