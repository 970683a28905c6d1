/*
 * Keeps the world of objects and components, moves them through their callbacks, steps the frame
 * and swaps scenes. New objects and components go into objects_ and components_, and Activate and
 * Deactivate then decide which callbacks are due. Destroy and LoadScene only queue a request;
 * RunFrame carries the requests out near its end, when its own loops over the lists are done.
 * Destroying leaves null entries in both lists until CompactLists removes them and renumbers the
 * rest, so loops have to skip nulls. Components of a scene under construction stay asleep until
 * FinishSceneLoad wakes them.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "platform/engine/Log.h"

namespace tv {

Engine* Engine::current_ = nullptr;

Engine::Engine() {
    assert(current_ == nullptr && "Only one engine may exist at a time");
    current_ = this;
    slots_.push_back({});  // index 0 stays empty: a zero id means none
}

Engine::~Engine() {
    // Objects first: their OnDestroy may still use services.
    for (auto& o : objects_) {
        // Queueing roots is enough, because DestroyObjectNow takes the whole subtree.
        if (o && !o->transform().parent()) Destroy(*o);
    }
    ProcessDestroys();
    // Sequences and delayed calls go before the services, so anything they hold can still reach a
    // service while it is being released.
    sequences_.clear();
    invokes_.clear();
    while (!services_.empty()) services_.pop_back();
    objects_.clear();
    // Cleared last: the destructor of each Object unregisters itself through TryCurrent.
    current_ = nullptr;
}

// For callers that cannot go on without an engine: it logs and aborts. Use TryCurrent where having
// none is a normal case.
Engine& Engine::Current() {
    if (!current_) {
        Log::Error("No engine exists. Create a tv::Engine before making objects.");
        std::abort();
    }
    return *current_;
}

Engine* Engine::TryCurrent() {
    return current_;
}

// Gives null when no engine exists, so an id that outlives its engine can still be looked up.
Object* ResolveObject(ObjectId id) {
    Engine* e = Engine::TryCurrent();
    return e ? e->Resolve(id) : nullptr;
}

// Runs while the derived class is not yet built, so RegisterObject may only store the pointer and
// not call through it. Without an engine the object keeps its default id.
Object::Object() {
    if (Engine* e = Engine::TryCurrent()) id_ = e->RegisterObject(this);
}

Object::~Object() {
    if (Engine* e = Engine::TryCurrent()) e->UnregisterObject(id_);
}

// Reuses the most recently freed slot, or else appends one. The generation tells users of the same
// slot apart: when {7, 1} is freed, slot 7 moves to generation 2, the next object gets {7, 2}, and
// Resolve answers null for the old id.
ObjectId Engine::RegisterObject(Object* o) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = o;
    return {index, slots_[index].generation};
}

void Engine::UnregisterObject(ObjectId id) {
    if (id.index == 0 || id.index >= slots_.size()) return;
    Slot& s = slots_[id.index];
    // A stale id must not free a slot that now belongs to another object, nor put the same index
    // on the free list twice.
    if (s.generation != id.generation) return;
    s.object = nullptr;
    ++s.generation;
    freeSlots_.push_back(id.index);
}

Object* Engine::Resolve(ObjectId id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

// ---------------------------------------------------------------- services and slots

void Engine::AddService(std::type_index type, std::unique_ptr<EngineService> service) {
    auto it = serviceIndex_.find(type);
    if (it != serviceIndex_.end()) {
        // A replacement takes over the old position, so the order in which services are called
        // does not change. The old service is destroyed here, and references to it end with it.
        services_[it->second] = std::move(service);
        return;
    }
    serviceIndex_[type] = services_.size();
    services_.push_back(std::move(service));
}

Engine::ClassSlot& Engine::classSlot(std::type_index type) {
    auto& slot = classSlots_[type];
    // Created on first request. The mutex inside makes a slot impossible to copy or move, so the
    // map owns it through a pointer.
    if (!slot) slot = std::make_unique<ClassSlot>();
    return *slot;
}

// ---------------------------------------------------------------- objects

int Engine::SceneForNewObject() const {
    // During a load, parentless objects belong to the scene being built, whoever creates them.
    return loading_ ? loadingHandle_ : activeScene_.handle;
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    int scene = parent ? parent->gameObject().scene() : SceneForNewObject();
    objects_.push_back(std::make_unique<GameObject>(std::move(name), scene));
    ++liveObjects_;
    GameObject& g = *objects_.back();
    // The position in objects_, which DestroyObjectNow uses to release the object without a
    // search. CompactLists must refresh it whenever entries move.
    g.engineIndex_ = objects_.size() - 1;
    if (parent) g.transform().SetParent(parent, false);
    return g;
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // Starts from the root even when called on a child, because UnloadScene picks whole trees by
    // the scene of their root.
    GameObject& root = object.transform().root().gameObject();
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->scene_ = kSurvivorScene;
        for (Transform* c : g->transform().children()) stack.push_back(&c->gameObject());
    }
}

// Both groups keep creation order. Inactive roots and those queued for destroy are included, so
// callers filter as they need.
std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> survivors, others;
    for (const auto& o : objects_) {
        if (!o || o->transform().parent()) continue;
        (o->scene() == kSurvivorScene ? survivors : others).push_back(o.get());
    }
    survivors.insert(survivors.end(), others.begin(), others.end());
    return survivors;
}

void Engine::OnComponentAttached(Component& c) {
    c.engineIndex_ = components_.size();
    components_.push_back(&c);
    GameObject& g = c.gameObject();
    if (loading_ && g.scene() == loadingHandle_) return;  // woken when the scene finishes loading
    // Awake and OnEnable can thus run inside Attach, before the code that adds the component gets
    // control back.
    if (g.activeInHierarchy()) Activate(c);
}

// Brings a component as far as its state allows, and may be called repeatedly: the flags let Awake
// run once and OnEnable only after a matching OnDisable. Each flag is set before its callback, so
// a callback that leads back here does not run twice.
void Engine::Activate(Component& c) {
    GameObject& g = c.gameObject();
    if (c.destroyQueued_ || !g.activeInHierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        // Awake may have destroyed the component or switched its object off, in which case
        // OnEnable must not follow.
        if (c.destroyQueued_ || !g.activeInHierarchy()) return;
    }
    if (c.enabled_ && !c.onEnabled_) {
        c.onEnabled_ = true;
        c.OnEnable();
        // Start is queued, not called. startQueued_ prevents a second entry when the component is
        // switched off and on before the queue runs.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStarts_.push_back(Ref<Component>(&c));
        }
    }
}

void Engine::Deactivate(Component& c) {
    // OnDisable runs only as the partner of an earlier OnEnable, so teardown can call this without
    // checking.
    if (!c.onEnabled_) return;
    c.onEnabled_ = false;
    c.OnDisable();
}

void Engine::OnHierarchyActiveChanged(GameObject& g, bool parentActive) {
    bool now = parentActive && g.activeSelf_;
    // If the effective state is unchanged, nothing below can change either, so the whole subtree
    // is skipped.
    if (now == g.activeInHierarchy_) return;
    g.activeInHierarchy_ = now;
    // In a scene under construction only the flags are updated; FinishSceneLoad makes the
    // callbacks from the final state.
    bool suspended = loading_ && g.scene() == loadingHandle_;
    if (!suspended) {
        // Index loops: callbacks may add components.
        for (std::size_t i = 0; i < g.components_.size(); ++i) {
            Component& c = *g.components_[i];
            if (now) {
                Activate(c);
            } else {
                Deactivate(c);
                // Deactivating the object ends its sequences, while SetEnabled(false) leaves them
                // alone. Delayed calls are not cancelled in either case.
                StopSequencesOf(c);
            }
            // The nested change has already handled the components and children for the newer
            // state, so going on would apply an outdated one.
            if (g.activeInHierarchy_ != now) return;  // a callback flipped it back
        }
    }
    // A copy, because callbacks further down may add, remove or reparent children.
    auto children = g.transform().children();
    for (Transform* child : children) OnHierarchyActiveChanged(child->gameObject(), now);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_.parent();
    // A root counts as having an active parent. Under an inactive parent only activeSelf_ changes
    // now, and the callbacks follow when the parent is activated.
    bool parentActive = p ? p->gameObject().activeInHierarchy() : true;
    Engine::Current().OnHierarchyActiveChanged(*this, parentActive);
}

void GameObject::OnParentChanged() {
    Transform* p = transform_.parent();
    // Moving under a parent adopts its scene; becoming a root keeps the current one.
    if (p) scene_ = p->gameObject().scene();
    Engine::Current().OnHierarchyActiveChanged(*this, p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    // The back pointer and the list entry must be in place first, since OnComponentAttached reads
    // the object and may run Awake at once.
    c->gameObject_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    Engine::Current().OnComponentAttached(ref);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine& e = Engine::Current();
    // Before Awake only the flag is recorded, and Activate reads it later. Without this return,
    // enabling a component in a scene under construction could wake it too early.
    if (!awoken_) return;
    if (enabled) {
        e.Activate(*this);
    } else {
        e.Deactivate(*this);
    }
}

// The object stays usable until ProcessDestroys. The flag makes repeated requests harmless, and
// the queued Ref yields null if a parent's destruction gets there first.
void Engine::Destroy(GameObject& object) {
    if (object.destroyQueued_) return;
    object.destroyQueued_ = true;
    pendingObjectDestroys_.push_back(Ref<GameObject>(&object));
}

void Engine::Destroy(Component& component) {
    if (component.destroyQueued_) return;
    component.destroyQueued_ = true;
    pendingComponentDestroys_.push_back(Ref<Component>(&component));
}

void Engine::DestroyComponentNow(Component& c) {
    // OnDisable comes first, then sequences and delayed calls stop, then OnDestroy runs while the
    // component is still attached to its object.
    Deactivate(c);
    StopSequencesOf(c);
    CancelInvokesOf(c);
    if (c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
    }
    // Nulled rather than erased, so the stored indices of other components and any loop in
    // progress keep their places.
    components_[c.engineIndex_] = nullptr;
    needsCompaction_ = true;
    GameObject& g = c.gameObject();
    auto& list = g.components_;
    auto owned = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    // Frees the component, so c must not be used after this.
    if (owned != list.end()) list.erase(owned);
}

void Engine::DestroyObjectNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        subtree.push_back(g);
        g->destroyQueued_ = true;
        auto& ch = g->transform().children();
        // Pushed in reverse so that siblings come off the stack in order. A tree A with children B
        // and C, and D below B, is listed as A, B, D, C.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    // The whole subtree is disabled before the first OnDestroy, so that no part of it is still
    // running when the others are told.
    for (GameObject* g : subtree) {
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            c.destroyQueued_ = true;
            Deactivate(c);
            StopSequencesOf(c);
            CancelInvokesOf(c);
        }
    }
    // Nothing is freed during this pass, so OnDestroy can still reach other objects of the same
    // subtree.
    for (GameObject* g : subtree) {
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            if (c.awoken_) {
                c.awoken_ = false;
                c.OnDestroy();
            }
        }
    }
    // Removes the root from its surviving parent, which would otherwise keep a pointer to a freed
    // child.
    root.transform().DetachFromParent();
    // Backwards, so children are freed before their parents: C, D, B, A in the example above. The
    // links are cleared first so that no transform refers to one already gone.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        for (auto& c : g->components_) components_[c->engineIndex_] = nullptr;
        g->components_.clear();
        g->transform().children_.clear();
        g->transform().parent_ = nullptr;
        objects_[g->engineIndex_].reset();
        --liveObjects_;
    }
    needsCompaction_ = true;
}

void Engine::ProcessDestroys() {
    // OnDestroy may destroy more; run until nothing is left.
    while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        // The queue is moved out before the loop, so requests made by callbacks go into a fresh
        // one and are picked up by the next round.
        auto components = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        for (auto& r : components) {
            // Null when the component was already freed along with its object.
            if (Component* c = r.get()) DestroyComponentNow(*c);
        }
        auto objects = std::move(pendingObjectDestroys_);
        pendingObjectDestroys_.clear();
        for (auto& r : objects) {
            if (GameObject* g = r.get()) DestroyObjectNow(*g);
        }
    }
}

void Engine::CompactLists() {
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    // Removal keeps the remaining order, which is the order of callbacks and lookups. The indices
    // must be rewritten straight after, as later destroys rely on them.
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->engineIndex_ = i;
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->engineIndex_ = i;
}

// ---------------------------------------------------------------- frame loop

template <class F>
void Engine::ForEachService(F&& f) {
    // By index: a hook may create another service, which grows the list.
    for (std::size_t i = 0; i < services_.size(); ++i) f(*services_[i]);
}

// The conditions are tested just before each call, so a component disabled or destroyed by an
// earlier one in the same loop is skipped.
template <class F>
void Engine::ForEachActiveComponent(F&& f) {
    // Components added during the loop wait for the next frame (they have not started yet).
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->onEnabled_ && c->started_ && !c->destroyQueued_ && !c->gameObject_->destroyQueued_) f(*c);
    }
}

void Engine::RunPendingStarts() {
    // Repeats until empty: a component enabled during some Start gets its own Start in the same
    // call.
    while (!pendingStarts_.empty()) {
        auto starts = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& r : starts) {
            Component* c = r.get();
            if (!c) continue;
            // Cleared even when Start is skipped below, so that enabling the component later can
            // queue it again.
            c->startQueued_ = false;
            // An object destroyed before its first frame never starts.
            if (c->onEnabled_ && !c->started_ && !c->destroyQueued_ && !c->gameObject_->destroyQueued_) {
                c->started_ = true;
                c->Start();
            }
        }
    }
}

void Engine::RunFrame(double unscaledDelta) {
    Time& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = unscaledDelta;
    // The cap applies before scaling. With a cap of 0.1, a one-second hitch at scale 0.5 advances
    // game time by 0.05, while unscaledTime takes the full second.
    t.frameDeltaTime = std::min(unscaledDelta, t.maximumDeltaTime) * t.effectiveTimeScale();
    t.time += t.frameDeltaTime;
    t.unscaledTime += unscaledDelta;

    ForEachService([&](EngineService& s) { s.OnInputPhase(); });
    // Before the physics steps, so components enabled since the last frame have started before
    // their first FixedUpdate.
    RunPendingStarts();

    fixedAccumulator_ += t.frameDeltaTime;
    // Runs as many whole steps as have built up: 0.05 s with a step of 0.02 s gives two and
    // carries 0.01 over. The epsilon keeps rounding from delaying a step that is due. The scale is
    // read again each round, so a step that pauses the game also ends the loop.
    while (t.effectiveTimeScale() > 0.0 && fixedAccumulator_ + Time::kEpsilon >= Time::kFixedDeltaTime) {
        fixedAccumulator_ -= Time::kFixedDeltaTime;
        t.fixedTime += Time::kFixedDeltaTime;
        t.inFixedStep = true;
        ForEachActiveComponent([](Component& c) { c.FixedUpdate(); });
        ForEachService([&](EngineService& s) { s.OnPhysicsStep(Time::kFixedDeltaTime); });
        t.inFixedStep = false;
        // Objects spawned by this step start before the next one.
        RunPendingStarts();
    }
    // While paused no remainder is kept, so time gathered before the pause cannot trigger a step
    // on resuming.
    if (t.effectiveTimeScale() <= 0.0) fixedAccumulator_ = 0.0;

    ForEachActiveComponent([](Component& c) { c.Update(); });
    TickSequences(false);
    TickInvokes();
    ForEachService([&](EngineService& s) { s.OnTweenPhase(); });
    ForEachActiveComponent([](Component& c) { c.LateUpdate(); });
    ForEachService([&](EngineService& s) { s.OnRenderPhase(); });
    // The second pass, for waits that end after rendering.
    TickSequences(true);
    ForEachService([&](EngineService& s) { s.OnEndOfFrame(); });
    // Destruction waits until the callbacks are done, so objects destroyed in Update remain valid
    // through LateUpdate and rendering.
    ProcessDestroys();
    CompactLists();

    if (!pendingSceneLoad_.empty()) {
        // Taken out and cleared before loading, so a LoadScene call made during the load is kept
        // for the next frame.
        std::string name = std::move(pendingSceneLoad_);
        pendingSceneLoad_.clear();
        if (BeginSceneLoad(name)) {
            while (RunNextSceneStep()) {
            }
            FinishSceneLoad();
        }
    }
}

void Engine::BroadcastApplicationFocus(bool focused) {
    // Reaches only components that are enabled and have had Start.
    ForEachActiveComponent([&](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::BroadcastApplicationQuit() {
    ForEachActiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

// ---------------------------------------------------------------- scenes

void Engine::SetBuildList(std::vector<SceneDef> scenes) {
    buildList_ = std::move(scenes);
}

int Engine::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i) {
        if (buildList_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool Engine::LoadScene(std::string_view name) {
    if (BuildIndexOf(name) < 0) {
        Log::Error("Scene '{}' is not in the build list.", name);
        return false;
    }
    // A later request in the same frame replaces an earlier one.
    pendingSceneLoad_ = std::string(name);
    return true;
}

void Engine::UnloadScene(int handle) {
    for (auto& o : objects_) {
        // Survivors carry kSurvivorScene, which matches no loaded scene's handle, so they stay.
        if (o && !o->transform().parent() && o->scene() == handle) Destroy(*o);
    }
    // Carried out at once rather than at the end of the frame, so the old objects are gone before
    // services are told and the next scene is built.
    ProcessDestroys();
    CompactLists();
    ForEachService([&](EngineService& s) { s.OnSceneUnloaded(); });
}

bool Engine::BeginSceneLoad(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '{}' is not in the build list.", name);
        return false;
    }
    // Checked before unloading, so a refused request leaves the current scene untouched.
    if (loading_) {
        Log::Error("Scene '{}' asked to load while '{}' is loading; ignored.", name, loading_->name());
        return false;
    }
    UnloadScene(activeScene_.handle);
    // Each load gets a new handle, so reloading a scene by the same name does not mix its objects
    // with earlier ones.
    loadingHandle_ = nextSceneHandle_++;
    // From here on new root objects belong to the new scene, so this must come before the builder
    // runs.
    loading_ = std::make_unique<SceneBuild>(std::string(name), index);
    if (buildList_[index].build) buildList_[index].build(*loading_);
    return true;
}

bool Engine::RunNextSceneStep() {
    if (!loading_ || loading_->nextStep_ >= loading_->steps_.size()) return false;
    // The step is moved out and the counter advanced before the call, so a step that adds further
    // steps does not disturb the one running.
    auto step = std::move(loading_->steps_[loading_->nextStep_++]);
    step();
    return true;
}

// The share of steps taken so far: three of four give 0.75. It can fall if a step adds more. No
// load, or a load without steps, counts as complete.
float Engine::sceneBuildProgress() const {
    if (!loading_) return 1.0f;
    std::size_t n = loading_->steps_.size();
    return n == 0 ? 1.0f : static_cast<float>(loading_->nextStep_) / static_cast<float>(n);
}

void Engine::FinishSceneLoad() {
    if (!loading_) return;
    // Runs whatever steps are left, so finishing early still gives a full scene.
    while (RunNextSceneStep()) {
    }
    // Set before anything wakes, so Awake sees the new scene as active. With loading_ reset as
    // well, objects created in Awake join this scene and are activated at once.
    activeScene_ = SceneInfo{loading_->name(), loading_->buildIndex(), loadingHandle_};
    loading_.reset();
    // Wake the new scene in creation order: Awake and OnEnable per component.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* g = objects_[i].get();
        if (!g || g->scene() != activeScene_.handle || !g->activeInHierarchy()) continue;
        // Components already woken, for example by an earlier Awake that created them, pass
        // through Activate without a second callback.
        for (std::size_t k = 0; k < g->components_.size(); ++k) Activate(*g->components_[k]);
    }
    Log::Info("Scene '{}' loaded (build index {}).", activeScene_.name, activeScene_.buildIndex);
}

// ---------------------------------------------------------------- lookup

GameObject* FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    Engine::Current().ForEachObject([&](GameObject& g) {
        // The visit cannot stop early, so the test on found keeps the first match in creation
        // order.
        if (!found && !g.isDestroyQueued() && g.activeInHierarchy() && g.CompareTag(tag)) found = &g;
    });
    return found;
}

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine::Current().ForEachObject([&](GameObject& g) {
        if (!g.isDestroyQueued() && g.activeInHierarchy() && g.CompareTag(tag)) out.push_back(&g);
    });
    return out;
}

// With a slash the first name must be a root: "Canvas/Home/play" looks for roots named "Canvas"
// and then for "Home/play" below them. Without one, an object at any depth can match.
GameObject* FindObject(std::string_view path) {
    std::size_t slash = path.find('/');
    if (slash != std::string_view::npos) {
        std::string_view head = path.substr(0, slash);
        for (GameObject* root : Engine::Current().RootObjects()) {
            if (root->name() != head) continue;
            if (Transform* t = root->transform().Find(path.substr(slash + 1))) {
                // An inactive match does not end the search, as another root of the same name may
                // hold an active one.
                if (t->gameObject().activeInHierarchy()) return &t->gameObject();
            }
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    Engine::Current().ForEachObject([&](GameObject& g) {
        if (!found && !g.isDestroyQueued() && g.activeInHierarchy() && g.name() == path) found = &g;
    });
    return found;
}

}  // namespace tv
