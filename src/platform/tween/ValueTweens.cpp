/*
 * Turns a getter and setter pair into a tween, and a plain function into a timed call. The `To`
 * overloads differ only in how they convert to and from glm::vec4, the type the store animates.
 * MakeValueTween takes a slot and fills its hooks with converting wrappers, which the store calls
 * later from Read and Write. TweenLife supplies the object id and the kill keys for both kinds of
 * tween.
 */
#include "platform/tween/ValueTweens.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenStore.h"

namespace tv {

TweenLife::TweenLife(const GameObject& object) : id(object.objectId()), target(&object), owner(&object) {}
TweenLife::TweenLife(const Component& component)
    : id(component.objectId()), target(&component), owner(&component.gameObject()) {}
// Null leaves both kill keys null, so CountMatching does not count such a tween for any target.
TweenLife::TweenLife(const GameObject* object) {
    if (object) *this = TweenLife(*object);
}
TweenLife::TweenLife(const Component* component) {
    if (component) *this = TweenLife(*component);
}

namespace {

template <class V, class Pack, class Unpack>
Tween MakeValueTween(const TweenLife& life, std::function<V()> getter, std::function<void(V)> setter, V end,
                     float seconds, Pack pack, Unpack unpack) {
    // Checked before Create, so a refused call takes no slot; Find rejects the empty handle it
    // returns.
    if (!getter || !setter) {
        Log::Error("To: a value tween needs both a getter and a setter");
        return Tween{};
    }
    TweenStore& store = TweenEngine::Get().store();
    Tween t = store.Create(TweenKind::Custom, seconds, life.id, life.target, life.owner);
    TweenHooks& h = store.hooks(t.index);
    h.get = [getter = std::move(getter), pack] { return pack(getter()); };
    h.set = [setter = std::move(setter), unpack](const glm::vec4& v) { setter(unpack(v)); };
    // Only the end is stored here; Start fills in the start value through the getter.
    store.state(t.index).end = pack(end);
    return t;
}

}  // namespace

Tween To(TweenLife life, std::function<float()> getter, std::function<void(float)> setter, float endValue,
         float seconds) {
    // The unused components are 0 at both ends: 0.25 travels as (0.25, 0, 0, 0).
    return MakeValueTween<float>(
        life, std::move(getter), std::move(setter), endValue, seconds,
        [](float v) { return glm::vec4(v, 0, 0, 0); }, [](const glm::vec4& v) { return v.x; });
}

Tween To(TweenLife life, std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
         glm::vec2 endValue, float seconds) {
    return MakeValueTween<glm::vec2>(
        life, std::move(getter), std::move(setter), endValue, seconds,
        [](glm::vec2 v) { return glm::vec4(v, 0, 0); }, [](const glm::vec4& v) { return glm::vec2(v); });
}

Tween To(TweenLife life, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
         glm::vec3 endValue, float seconds) {
    return MakeValueTween<glm::vec3>(
        life, std::move(getter), std::move(setter), endValue, seconds,
        [](glm::vec3 v) { return glm::vec4(v, 0); }, [](const glm::vec4& v) { return glm::vec3(v); });
}

Tween To(TweenLife life, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
         glm::vec4 endValue, float seconds) {
    return MakeValueTween<glm::vec4>(
        life, std::move(getter), std::move(setter), endValue, seconds, [](glm::vec4 v) { return v; },
        [](const glm::vec4& v) { return v; });
}

// The wait is the tween's duration, not its delay. Outside a sequence, Render kills the tween
// before running fn, so fn may schedule another call.
Tween DelayedCall(TweenLife life, float seconds, std::function<void()> fn) {
    TweenStore& store = TweenEngine::Get().store();
    Tween t = store.Create(TweenKind::Callback, seconds, life.id, life.target, life.owner);
    store.hooks(t.index).onComplete = std::move(fn);
    return t;
}

}  // namespace tv
