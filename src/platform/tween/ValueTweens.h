#pragma once
// Generic tweens of any float, vec2, vec3 or vec4 property (slider values, colours, alpha...). The
// getter is read once, when the tween starts; the setter is called every frame. `life` is the object
// the property belongs to: once it is destroyed the tween dies silently, without calling anything.
// Pass nullptr only for properties that outlive every tween (engine services).
#include <functional>
#include <type_traits>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

namespace tv {

// The liveness object of a tween: a GameObject or a Component (or nothing).
class TweenLife {
  public:
    TweenLife(std::nullptr_t) {}
    TweenLife(const GameObject& object);
    TweenLife(const Component& component);
    TweenLife(const GameObject* object);
    TweenLife(const Component* component);
    TweenLife(const Ref<GameObject>& object) : TweenLife(object.get()) {}
    TweenLife(const Ref<Component>& component) : TweenLife(component.get()) {}
    template <class T>
    requires std::is_base_of_v<Component, T> TweenLife(const Ref<T>& component)
        : TweenLife(static_cast<const Component*>(component.get())) {}

    ObjectId id;                   // checked every frame
    const void* target = nullptr;  // the Component or GameObject, the default kill key
    const void* owner = nullptr;   // its GameObject, so that killing the object kills this too
};

Tween To(TweenLife life, std::function<float()> getter, std::function<void(float)> setter, float endValue,
         float seconds);
Tween To(TweenLife life, std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
         glm::vec2 endValue, float seconds);
Tween To(TweenLife life, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
         glm::vec3 endValue, float seconds);
Tween To(TweenLife life, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
         glm::vec4 endValue, float seconds);

// Calls fn after `seconds` (a tween with nothing to animate); killable by target like any tween.
Tween DelayedCall(TweenLife life, float seconds, std::function<void()> fn);

}  // namespace tv
