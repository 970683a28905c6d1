#pragma once
// The engine: the registry of every object, component, scene, service and timed sequence, and the
// frame loop that drives them. One engine is current at a time (tests make one each); game code reaches
// it through the free functions below rather than holding it.
//
// Frame order (RunFrame): input → physics steps (FixedUpdate, step, contact callbacks) → Update →
// timed sequences and delayed calls → tweens → LateUpdate → render → end-of-frame waits → deferred
// destroys → pending scene load.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Time.h"

namespace tv {

struct SequenceEntry {
    std::uint64_t id = 0;
    Ref<Component> host;
    Sequence::Handle root;
    std::coroutine_handle<> leaf;
    WaitState wait;
    bool running = false;
    bool stopped = false;
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the free functions and Refs refer to. Asserting: there must be one.
    static Engine& Current();
    static Engine* TryCurrent();

    // ---- frame loop
    void RunFrame(double unscaledDeltaSeconds);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void BroadcastApplicationFocus(bool focused);
    void BroadcastApplicationQuit();

    // ---- objects
    GameObject& CreateObject(std::string name, Transform* parent);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);
    Object* Resolve(ObjectId id) const;
    // Every live object, in creation order (objects queued for destroy included).
    template <class F>
    void ForEachObject(F&& f) const {
        for (const auto& o : objects_) {
            if (o) f(*o);
        }
    }
    std::vector<GameObject*> RootObjects() const;  // of all loaded scenes, survivors first
    std::size_t objectCount() const { return liveObjects_; }

    // ---- scenes
    void SetBuildList(std::vector<SceneDef> scenes);
    const std::vector<SceneDef>& buildList() const { return buildList_; }
    int BuildIndexOf(std::string_view name) const;
    const SceneInfo& activeScene() const { return activeScene_; }
    // Loads at the end of this frame, all at once (SceneLoader spreads it over frames).
    bool LoadScene(std::string_view name);
    // Step-wise loading used by SceneLoader: unload and run the builder, then one step per call.
    bool BeginSceneLoad(std::string_view name);
    bool RunNextSceneStep();  // false when no step was left to run
    float sceneBuildProgress() const;
    void FinishSceneLoad();
    bool isSceneLoading() const { return loading_ != nullptr; }
    static constexpr int kSurvivorScene = -1;

    // ---- services
    template <class S>
    S& GetService() {
        if (S* s = FindService<S>()) return *s;
        auto owned = std::make_unique<S>();
        S& ref = *owned;
        AddService(typeid(S), std::move(owned));
        return ref;
    }
    template <class S>
    S* FindService() const {
        auto it = serviceIndex_.find(typeid(S));
        return it == serviceIndex_.end() ? nullptr : static_cast<S*>(services_[it->second].get());
    }
    template <class S>
    S& SetService(std::unique_ptr<S> service) {
        S& ref = *service;
        AddService(typeid(S), std::move(service));
        return ref;
    }

    // ---- class-level slots (scene singletons, keep-alive instances)
    struct ClassSlot {
        ObjectId cached;
        ObjectId keepAlive;
        std::mutex lock;
    };
    ClassSlot& classSlot(std::type_index type);

    // ---- sequences and delayed calls (use Component's methods)
    SequenceHandle StartSequence(Component& host, Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopSequencesOf(const Component& host);
    InvokeHandle AddInvoke(Component& host, std::function<void()> fn, double seconds);
    void CancelInvoke(InvokeHandle handle);
    void CancelInvokesOf(const Component& host);
    bool HasInvokes(const Component& host) const;
    std::size_t runningSequenceCount() const;

    // ---- object table (used by Object and Ref)
    ObjectId RegisterObject(Object* o);
    void UnregisterObject(ObjectId id);

  private:
    friend class GameObject;
    friend class Component;
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    struct InvokeEntry {
        std::uint64_t id;
        Ref<Component> host;
        double due;
        std::uint64_t frameSet;
        std::function<void()> fn;
    };

    void AddService(std::type_index type, std::unique_ptr<EngineService> service);
    void OnComponentAttached(Component& c);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void OnHierarchyActiveChanged(GameObject& g, bool parentActive);
    void RunPendingStarts();
    void TickSequences(bool endOfFrame);
    void ResumeSequence(SequenceEntry& e);
    void TickInvokes();
    void ProcessDestroys();
    void DestroyObjectNow(GameObject& g);
    void DestroyComponentNow(Component& c);
    void CompactLists();
    void UnloadScene(int handle);
    int SceneForNewObject() const;
    template <class F>
    void ForEachActiveComponent(F&& f);
    template <class F>
    void ForEachService(F&& f);

    static Engine* current_;

    Time time_;
    Random random_;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::size_t liveObjects_ = 0;
    std::vector<Component*> components_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<GameObject>> pendingObjectDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    bool needsCompaction_ = false;

    std::vector<SceneDef> buildList_;
    SceneInfo activeScene_;
    int nextSceneHandle_ = 1;
    std::string pendingSceneLoad_;
    std::unique_ptr<SceneBuild> loading_;
    int loadingHandle_ = 0;

    std::vector<std::unique_ptr<EngineService>> services_;
    std::unordered_map<std::type_index, std::size_t> serviceIndex_;
    std::unordered_map<std::type_index, std::unique_ptr<ClassSlot>> classSlots_;

    std::vector<std::unique_ptr<SequenceEntry>> sequences_;
    std::vector<InvokeEntry> invokes_;
    std::uint64_t nextTaskId_ = 1;
};

// ---- free functions over the current engine
inline Time& GameTime() {
    return Engine::Current().time();
}
inline void Destroy(GameObject& g) {
    Engine::Current().Destroy(g);
}
inline void Destroy(Component& c) {
    Engine::Current().Destroy(c);
}
inline void DontDestroyOnLoad(GameObject& g) {
    Engine::Current().DontDestroyOnLoad(g);
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Engine::Current().ForEachObject([&](GameObject& g) {
        if (g.isDestroyQueued() || (!includeInactive && !g.activeInHierarchy())) return;
        for (const auto& c : g.components()) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    });
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    Engine::Current().ForEachObject([&](GameObject& g) {
        if (found || g.isDestroyQueued() || (!includeInactive && !g.activeInHierarchy())) return;
        for (const auto& c : g.components()) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                found = t;
                return;
            }
        }
    });
    return found;
}

// The first active object with this tag.
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
// The first active object with this name, or a path "root/child/leaf" from a scene root.
GameObject* FindObject(std::string_view nameOrPath);

}  // namespace tv
