#pragma once
// A typed multicast event: any number of listeners, called in the order they were added. AddListener
// returns an id for RemoveListener; Subscribe returns a Subscription that removes its listener when it
// goes away (it may outlive the event). Listeners may add or remove listeners, even all of them, while
// the event runs: a removed listener is not called any more, one added is called from the next Invoke
// on, and a listener that removes itself finishes its call. Invoke allocates nothing.
//
// Assigning a callable sets the event's one assigned listener (assigning again replaces it, nullptr
// removes it) next to the subscribed ones: for the owner that wires a single reaction, as in
//     car.onSkidSegment = [](VehicleWheel& w, const SkidSegment& s) { ... };
// Everyone else subscribes:
//     subscription_ = car.onSkidSegment.Subscribe([this](VehicleWheel&, const SkidSegment&) { ... });
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace tv {

// Removes its listener when destroyed or reset; movable, not copyable.
class Subscription {
  public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& o) noexcept : remove_(std::move(o.remove_)) { o.remove_ = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            remove_ = std::move(o.remove_);
            o.remove_ = nullptr;
        }
        return *this;
    }
    ~Subscription() { Reset(); }
    void Reset() {
        if (remove_) std::exchange(remove_, nullptr)();
    }
    explicit operator bool() const { return static_cast<bool>(remove_); }

  private:
    template <class...>
    friend class Event;
    explicit Subscription(std::function<void()> remove) : remove_(std::move(remove)) {}
    std::function<void()> remove_;
};

template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    // A copy has the same listeners, each its own copy; running and assigned marks are not copied.
    Event(const Event& o) : state_(std::make_shared<State>()) { CopyListeners(o); }
    Event& operator=(const Event& o) {
        if (this != &o) {
            RemoveAllListeners();
            CopyListeners(o);
        }
        return *this;
    }
    ~Event() = default;

    int AddListener(Listener fn) {
        State& s = *state_;
        int id = s.nextId++;
        s.entries.push_back({id, std::make_unique<Listener>(std::move(fn))});
        return id;
    }
    bool RemoveListener(int id) {
        if (id <= 0) return false;
        State& s = *state_;
        for (std::size_t i = 0; i < s.entries.size(); ++i) {
            if (s.entries[i].id != id) continue;
            if (s.assignedId == id) s.assignedId = 0;
            if (s.running > 0) {
                s.entries[i].id = 0;  // swept when the outermost Invoke ends
                s.dirty = true;
            } else {
                s.entries.erase(s.entries.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return true;
        }
        return false;
    }
    void RemoveAllListeners() {
        State& s = *state_;
        s.assignedId = 0;
        if (s.running > 0) {
            for (Entry& e : s.entries) e.id = 0;
            s.dirty = true;
        } else {
            s.entries.clear();
        }
    }
    [[nodiscard]] Subscription Subscribe(Listener fn) {
        int id = AddListener(std::move(fn));
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) Remove(*s, id);
        });
    }

    // Sets (or with nullptr clears) the assigned listener.
    template <class F>
    requires std::is_invocable_v<F&, Args...> Event& operator=(F&& fn) {
        RemoveListener(state_->assignedId);
        state_->assignedId = AddListener(Listener(std::forward<F>(fn)));
        return *this;
    }
    Event& operator=(std::nullptr_t) {
        RemoveListener(state_->assignedId);
        return *this;
    }

    int listenerCount() const {
        int n = 0;
        for (const Entry& e : state_->entries) n += e.id != 0 ? 1 : 0;
        return n;
    }
    bool empty() const { return listenerCount() == 0; }

    void Invoke(Args... args) {
        // Held so that a listener destroying the event's owner does not pull the list from under us.
        std::shared_ptr<State> keep = state_;
        State& s = *keep;
        if (s.entries.empty()) return;
        const std::size_t count = s.entries.size();  // added during the run wait for the next Invoke
        ++s.running;
        for (std::size_t i = 0; i < count; ++i) {
            if (s.entries[i].id == 0) continue;
            // The listener object stays put even if the list grows or this entry is removed meanwhile.
            Listener* fn = s.entries[i].fn.get();
            if (*fn) (*fn)(args...);
        }
        if (--s.running == 0 && s.dirty) Sweep(s);
    }

  private:
    struct Entry {
        int id;
        std::unique_ptr<Listener> fn;
    };
    struct State {
        std::vector<Entry> entries;
        int nextId = 1;
        int assignedId = 0;
        int running = 0;
        bool dirty = false;
    };
    static void Remove(State& s, int id) {
        for (Entry& e : s.entries) {
            if (e.id != id) continue;
            if (s.assignedId == id) s.assignedId = 0;
            e.id = 0;
            s.dirty = true;
            break;
        }
        if (s.running == 0) Sweep(s);
    }
    static void Sweep(State& s) {
        std::erase_if(s.entries, [](const Entry& e) { return e.id == 0; });
        s.dirty = false;
    }
    void CopyListeners(const Event& o) {
        for (const Entry& e : o.state_->entries) {
            if (e.id != 0) AddListener(*e.fn);
        }
    }
    std::shared_ptr<State> state_;
};

}  // namespace tv
