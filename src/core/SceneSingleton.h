#pragma once
// The one live instance of a manager component class: the cached one, else the first active one in the
// loaded scenes, else a new one on a new object named after the class. Never removes duplicates; classes
// that must exist once apply KeepAlive themselves.
#include <mutex>
#include <typeindex>

#include "platform/engine/Engine.h"

namespace tv {

template <class T>
class SceneSingleton : public Component {
  public:
    static T& Instance() {
        Engine& engine = Engine::Current();
        Engine::ClassSlot& slot = engine.classSlot(typeid(T));
        std::lock_guard lock(slot.lock);
        // The slot only ever holds a T, so the cast is exact.
        if (Object* cached = engine.Resolve(slot.cached)) {
            auto* c = static_cast<T*>(cached);
            if (!c->gameObject().isDestroyQueued()) return *c;
        }
        if (T* found = FindObjectOfType<T>()) {
            slot.cached = static_cast<Object*>(found)->objectId();
            return *found;
        }
        GameObject& g = GameObject::Create(ClassName());
        T& created = g.AddComponent<T>();
        slot.cached = static_cast<Object&>(created).objectId();
        return created;
    }

    // Whether a live instance exists, without creating one.
    static T* TryInstance() {
        Engine& engine = Engine::Current();
        Engine::ClassSlot& slot = engine.classSlot(typeid(T));
        std::lock_guard lock(slot.lock);
        if (Object* cached = engine.Resolve(slot.cached)) return static_cast<T*>(cached);
        T* found = FindObjectOfType<T>();
        if (found) slot.cached = static_cast<Object*>(found)->objectId();
        return found;
    }

  private:
    static std::string ClassName();
};

std::string DemangledClassName(const std::type_info& type);

template <class T>
std::string SceneSingleton<T>::ClassName() {
    return DemangledClassName(typeid(T));
}

// The keep-alive rule: the first instance of T ever created survives scene loads; a later one met in a
// scene destroys its own object. Call from Awake; returns false for the discarded copy.
template <class T>
bool ApplyKeepAlive(T& self) {
    Engine& engine = Engine::Current();
    Engine::ClassSlot& slot = engine.classSlot(typeid(T));
    Object* kept = engine.Resolve(slot.keepAlive);
    if (!kept) {
        slot.keepAlive = static_cast<Object&>(self).objectId();
        DontDestroyOnLoad(self.gameObject());
        return true;
    }
    if (kept != static_cast<Object*>(&self)) {
        Destroy(self.gameObject());
        return false;
    }
    return true;
}

// The surviving instance of T under the keep-alive rule, or none.
template <class T>
T* KeptInstance() {
    Engine& engine = Engine::Current();
    return static_cast<T*>(engine.Resolve(engine.classSlot(typeid(T)).keepAlive));
}

}  // namespace tv
