#pragma once
// A listener list for widget events (Button::onClick, Slider::onValueChanged...). AddListener returns an
// id for RemoveListener. Listeners may add or remove listeners, even all of them, while the event runs:
// a removed listener is not called any more, one added is called from the next Invoke on.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tv::ui {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn) {
        int id = nextId_++;
        entries_.push_back({id, std::make_shared<Listener>(std::move(fn))});
        return id;
    }
    bool RemoveListener(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->id == id) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    void RemoveAllListeners() { entries_.clear(); }
    int listenerCount() const { return static_cast<int>(entries_.size()); }

    void Invoke(Args... args) {
        if (entries_.empty()) return;
        std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (!Contains(e.id)) continue;
            if (*e.fn) (*e.fn)(args...);
        }
    }

  private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> fn;  // shared: a running listener survives its own removal
    };
    bool Contains(int id) const {
        for (const Entry& e : entries_) {
            if (e.id == id) return true;
        }
        return false;
    }
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace tv::ui
