/*
 * Owns its components through unique_ptr and finds them by dynamic_cast, so asking for a base type
 * also finds derived ones. Lookups go through the component list in order and pass over components
 * queued for destruction. The wider searches follow the Transform links up or down and apply the
 * same test on each object they visit. Pointers handed out are borrowed, and the single lookups
 * return null when nothing matches. The Component lookups are defined at the end, where GameObject
 * is a complete type, and forward to the object holding the component.
 */
#pragma once
// A named node of a scene: tag, layer, active flag, a Transform and a list of components.
// Created and destroyed through the engine; reach other objects through Ref, never raw pointers kept
// across frames.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace tv {

class GameObject final : public Object {
  public:
    // Creates an object in the active scene (or in the scene being loaded), under parent if given.
    static GameObject& Create(std::string name, Transform* parent = nullptr);

    GameObject(std::string name, int scene);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    // Exact, case-sensitive comparison; a string_view spares the caller building a string.
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    int scene() const { return scene_; }
    bool isDestroyQueued() const { return destroyQueued_; }

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        // Bound before the move below leaves owned null. Moving the unique_ptr does not move the
        // component itself, so the reference still names the same object.
        T& c = *owned;
        Attach(std::move(owned));
        return c;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            // A queued component still sits in the list but is treated as gone, so a lookup can
            // return a later one of the same type.
            if (c->destroyQueued_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->destroyQueued_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Searches this object, then its parents; only objects active in hierarchy unless told otherwise.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            const GameObject& g = t->gameObject();
            // An inactive object is passed over, not the end of the search: its parents are still
            // tried.
            if (!includeInactive && !g.activeInHierarchy()) continue;
            if (T* c = g.GetComponent<T>()) return c;
        }
        return nullptr;
    }
    // Depth first from this object, in child order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(*this, includeInactive, out);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // Gathers the whole subtree before taking the first match, so the cost is that of the full
        // search even when this object itself has the component.
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Engine;
    friend class Transform;
    template <class T>
    static void CollectInChildren(const GameObject& g, bool includeInactive, std::vector<T*>& out) {
        // Returning here prunes the whole branch, unlike the upward search, which steps over an
        // inactive object and goes on.
        if (!includeInactive && !g.activeInHierarchy()) return;
        for (const auto& c : g.components_) {
            if (c->destroyQueued_) continue;
            // Added before the children are visited, so a parent's components come ahead of its
            // descendants' in the result.
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (const Transform* child : g.transform_.children())
            CollectInChildren<T>(child->gameObject(), includeInactive, out);
    }
    void Attach(std::unique_ptr<Component> c);
    void OnParentChanged();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    int scene_ = 0;
    std::size_t engineIndex_ = 0;
    // Declared before components_, and members are destroyed in reverse order, so the components
    // go first and the transform and name still exist while their destructors run.
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
    // Uses the default of includeInactive, so components on inactive objects are not found this
    // way.
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace tv
