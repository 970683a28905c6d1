#pragma once
// Value types of the input service: touches as game code reads them, and the ordered pointer events
// the UI consumes (so that a press and a release inside one frame still make a click).
#include <glm/glm.hpp>

#include <cstdint>

namespace tv {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended };

// The mouse's left button counts as a touch with this id; fingers get small ids from 0 up.
inline constexpr int kMousePointerId = -1;

struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin top left, y down
    glm::vec2 deltaPosition{0.0f};  // moved since the last frame
    glm::vec2 startPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
    bool isMouse = false;
};

enum class PointerEventType : std::uint8_t { Down, Move, Up };

struct PointerEvent {
    PointerEventType type = PointerEventType::Down;
    int id = 0;
    glm::vec2 position{0.0f};  // screen pixels
};

// Keyboard-steering response: a held key eases the steer value towards a lock that shrinks with the
// car's speed, and a released one eases it back, so a long keyboard turn is not a full-lock stab.
struct KeyboardSteerSettings {
    float pressRatePerSecond = 4.0f;  // at walking pace
    float releaseRatePerSecond = 6.0f;
    bool snapOnReverse = true;  // steering the other way starts from centre at once
    // Full lock up to fullLockKmh, then down linearly to highSpeedLock at highSpeedKmh and beyond;
    // the press rate falls in the same proportion.
    float fullLockKmh = 30.0f;
    float highSpeedKmh = 150.0f;
    float highSpeedLock = 0.6f;

    // The share of full lock a held key asks for at this speed (km/h).
    float LockAt(float kmh) const {
        float span = highSpeedKmh - fullLockKmh;
        float u = span > 0.0f ? (kmh - fullLockKmh) / span : (kmh > fullLockKmh ? 1.0f : 0.0f);
        u = u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
        return 1.0f + (highSpeedLock - 1.0f) * u;
    }
};

}  // namespace tv
