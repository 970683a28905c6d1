#pragma once
// Behaviour on a GameObject. The engine calls the virtual callbacks in this order:
//   Awake        once, when the object is (or first becomes) active in hierarchy
//   OnEnable     each time it becomes active and enabled (right after Awake the first time)
//   Start        once, before its first Update, only while active
//   FixedUpdate  every physics step (0.02 s of scaled time; none while the time scale is 0)
//   Update, LateUpdate  every frame
//   OnTrigger*/OnCollision*  after each physics step, to both sides
//   OnDisable, OnDestroy  when deactivated / when destroyed (OnDestroy only if Awake ran)
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"

namespace tv {

class GameObject;
class Transform;
class Collider;
struct Collision;

struct InvokeHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return onEnabled_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

    // Timed sequences hosted by this component (see Sequence.h).
    SequenceHandle StartCoroutine(Sequence sequence);
    void StopCoroutine(SequenceHandle handle);
    void StopAllCoroutines();

    // Calls fn after `seconds` of scaled time, unless cancelled or this component is destroyed first.
    InvokeHandle Invoke(std::function<void()> fn, double seconds);
    void CancelInvoke(InvokeHandle handle);
    void CancelInvoke();  // all of this component's pending calls
    bool IsInvoking() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Class name without namespace, for the object tree of the automation console.
    std::string typeName() const;

  private:
    friend class Engine;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool onEnabled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    std::size_t engineIndex_ = 0;
};

}  // namespace tv
