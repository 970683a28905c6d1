#pragma once
// Timed sequences: C++20 coroutines hosted by a component, resumed by the engine once a frame.
//
//   Sequence Countdown() {
//       co_await WaitSeconds(1);   // scaled game time: frozen while the time scale is 0
//       co_await NextFrame();
//       co_await SubSequence();    // runs another sequence to its end
//   }
//   StartCoroutine(Countdown());
//
// A sequence stops when its host component is destroyed or its object is deactivated.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace tv {

struct SequenceEntry;

struct WaitState {
    enum class Kind { None, Scaled, Realtime, EndOfFrame, NextFrame, Until };
    Kind kind = Kind::None;
    double until = 0.0;
    std::uint64_t frame = 0;
    std::function<bool()> predicate;
};

class Sequence {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        SequenceEntry* entry = nullptr;
        std::coroutine_handle<> continuation;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }

    // Awaiting a sequence inside another runs it to its end first.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        handle_.promise().continuation = parent;
        handle_.promise().entry = parent.promise().entry;
        return BeginChild();
    }
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(handle_, {}); }

  private:
    std::coroutine_handle<> BeginChild() noexcept;
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
// Records what the innermost running sequence waits for.
void SetWait(SequenceEntry* entry, std::coroutine_handle<> leaf, WaitState wait);
double ScaledNow();
double UnscaledNow();
std::uint64_t FrameNow();

struct WaitAwaiter {
    WaitState wait;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        SetWait(h.promise().entry, h, std::move(wait));
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter WaitSeconds(double seconds) {
    return {{WaitState::Kind::Scaled, detail::ScaledNow() + seconds, 0, {}}};
}
inline detail::WaitAwaiter WaitSecondsRealtime(double seconds) {
    return {{WaitState::Kind::Realtime, detail::UnscaledNow() + seconds, 0, {}}};
}
inline detail::WaitAwaiter NextFrame() {
    return {{WaitState::Kind::NextFrame, 0.0, detail::FrameNow(), {}}};
}
inline detail::WaitAwaiter WaitEndOfFrame() {
    return {{WaitState::Kind::EndOfFrame, 0.0, detail::FrameNow(), {}}};
}
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {{WaitState::Kind::Until, 0.0, detail::FrameNow(), std::move(predicate)}};
}

// A started sequence; stop it with Component::StopCoroutine.
struct SequenceHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace tv
