#pragma once
// Handles to engine objects. A Ref holds an index and a generation into the engine's object table:
// once its object is destroyed, the slot's generation moves on and the Ref reads as none.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace tv {

class Object;

struct ObjectId {
    // Index zero is never handed out, so that a zeroed id means none.
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
    explicit operator bool() const { return index != 0; }
};

// Resolves an id through the current engine's object table; none when destroyed or never valid.
Object* ResolveObject(ObjectId id);

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object);
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(ResolveObject(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void Reset() { id_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

  private:
    ObjectId id_;
};

class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();
    ObjectId objectId() const { return id_; }

  protected:
    Object();

  private:
    ObjectId id_;
};

template <class T>
Ref<T>::Ref(T* object) : id_(object ? static_cast<const Object*>(object)->objectId() : ObjectId{}) {}

}  // namespace tv
